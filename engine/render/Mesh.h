#pragma once
// A mesh: vertex positions, texture coordinates, vertex colours and triangle indices, with bounds
// and normals recomputed on request. Drawn by a MeshRenderer. Loaded from JSON:
//
//   {"vertices": [[x, y, z], ...], "uvs": [[u, v], ...], "colors": [[r, g, b, a] or "#RRGGBB", ...],
//    "triangles": [0, 1, 2, ...]}
//
// uvs and colors may be missing or shorter than vertices (missing entries read (0, 0) and white).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/data/Asset.h"
#include "engine/render/Sprite.h"

namespace engine {

class Mesh final : public Asset {
public:
    /// A run-time mesh owned by the asset store, marked not to be saved.
    static Mesh* create(std::string name = "mesh");
    static std::unique_ptr<Mesh> fromJson(const nlohmann::json& doc, const std::string& label);
    /// The asset store's loader.
    static std::unique_ptr<Mesh> load(const std::string& assetPath);

    /// Removes every vertex, colour, coordinate and index.
    void clear();
    void setVertices(std::vector<Vec3> vertices) { vertices_ = std::move(vertices); }
    void setUvs(std::vector<Vec2> uvs) { uvs_ = std::move(uvs); }
    void setColors(std::vector<Color> colors) { colors_ = std::move(colors); }
    /// Three indices per triangle; a trailing incomplete triangle is dropped when drawn.
    void setTriangles(std::vector<int> triangles) { triangles_ = std::move(triangles); }

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    /// The box around every vertex (as of the last recalculateBounds()).
    const LocalBounds& bounds() const { return bounds_; }
    void recalculateBounds();
    /// Per-vertex normals: the normalised sum of the face normals around each vertex ((0, 0, -1)
    /// for vertices in no triangle).
    void recalculateNormals();

private:
    std::vector<Vec3> vertices_;
    std::vector<Vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    std::vector<Vec3> normals_;
    LocalBounds bounds_;
};

}  // namespace engine
