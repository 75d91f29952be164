/*
 * Holds mesh geometry and derives bounds and normals from it. load reads and parses the text, then
 * fromJson fills the arrays and recomputes both derived sets. The setters do not recompute, so
 * code that changes vertices or triangles must call the recalculate methods afterwards.
 */
#include "engine/render/Mesh.h"

#include "engine/core/EngineObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetStore.h"
#include "engine/data/FieldCodec.h"

namespace engine {

Mesh* Mesh::create(std::string name) {
    auto m = std::make_unique<Mesh>();
    m->setName(std::move(name));
    m->setHideFlags(HideFlags::DontSave);
    return AssetStore::adopt(std::move(m));
}

// The bounds keep their old value until recalculateBounds() runs, which resets them for an empty
// mesh.
void Mesh::clear() {
    vertices_.clear();
    uvs_.clear();
    colors_.clear();
    triangles_.clear();
    normals_.clear();
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex, not zero, so the box does not stretch to the origin: x values 2
    // and 5 give min 2 and size 3.
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.min = lo;
    bounds_.size = hi - lo;
}

void Mesh::recalculateNormals() {
    const size_t n = vertices_.size();
    normals_.assign(n, Vec3(0.0f));
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n ||
            static_cast<size_t>(c) >= n)
            continue;
        // Left unnormalised, its length is twice the triangle's area, so larger faces weigh more
        // in the sum. Corners (0,0,0), (0,1,0), (1,0,0) give (0, 0, -1).
        const Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += face;
        normals_[b] += face;
        normals_[c] += face;
    }
    for (Vec3& v : normals_) {
        const float len = glm::length(v);
        // The threshold avoids dividing by zero, for unused vertices and also where opposite faces
        // cancel out.
        v = len > 1e-12f ? v / len : Vec3(0.0f, 0.0f, -1.0f);
    }
}

std::unique_ptr<Mesh> Mesh::fromJson(const nlohmann::json& doc, const std::string& label) {
    if (!doc.is_object()) {
        Log::error(label + ": a mesh must be a JSON object");
        return nullptr;
    }
    ReadContext ctx;
    ctx.file = label;
    auto m = std::make_unique<Mesh>();
    if (auto it = doc.find("vertices"); it != doc.end()) {
        ctx.where = "vertices";
        FieldCodec<std::vector<Vec3>>::read(m->vertices_, *it, ctx);
    }
    if (auto it = doc.find("uvs"); it != doc.end()) {
        ctx.where = "uvs";
        FieldCodec<std::vector<Vec2>>::read(m->uvs_, *it, ctx);
    }
    if (auto it = doc.find("colors"); it != doc.end()) {
        ctx.where = "colors";
        FieldCodec<std::vector<Color>>::read(m->colors_, *it, ctx);
    }
    if (auto it = doc.find("triangles"); it != doc.end()) {
        ctx.where = "triangles";
        FieldCodec<std::vector<int>>::read(m->triangles_, *it, ctx);
    }
    m->recalculateBounds();
    m->recalculateNormals();
    return m;
}

std::unique_ptr<Mesh> Mesh::load(const std::string& assetPath) {
    auto text = AssetStore::readText(assetPath);
    if (!text) return nullptr;
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Log::error(assetPath + ": not valid JSON");
        return nullptr;
    }
    auto m = fromJson(doc, assetPath);
    if (m) {
        const size_t slash = assetPath.find_last_of('/');
        // The name keeps its extension: "meshes/quad.json" is named "quad.json". Without a slash
        // the whole path is used.
        m->setName(assetPath.substr(slash == std::string::npos ? 0 : slash + 1));
    }
    return m;
}

}  // namespace engine
