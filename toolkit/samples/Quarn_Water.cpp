/*
 * Rebuilds a strip mesh in each frame tick from noise samples. The buffers are kept between ticks
 * and resized only when WaveCount changes; colours are refilled each time, while heights are
 * rewritten only if a usable noise texture is set. The mesh is made on demand, handed to the
 * renderer and then refilled from the buffers.
 */
#include "toolkit/samples/Quarn_Water.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "toolkit/core/Quarn_Helper.h"

void Quarn_Water::describe(engine::TypeBuilder<Quarn_Water>& t) {
    t.field("WaveColour", &Quarn_Water::WaveColour);
    t.field("WaveCount", &Quarn_Water::WaveCount);
    t.field("WaveWidth", &Quarn_Water::WaveWidth);
    t.field("WaveThickness", &Quarn_Water::WaveThickness);
    t.field("WaveAmplitude", &Quarn_Water::WaveAmplitude);
    t.field("WaveFrequency", &Quarn_Water::WaveFrequency);
    t.field("WaveOffset", &Quarn_Water::WaveOffset);
    t.field("WaveAge", &Quarn_Water::WaveAge);
    t.field("WaveSpeed", &Quarn_Water::WaveSpeed);
    t.field("SeaColour", &Quarn_Water::SeaColour);
    t.field("SeaDepth", &Quarn_Water::SeaDepth);
    t.field("NoiseTex", &Quarn_Water::NoiseTex);
}

void Quarn_Water::OnTick() {
    if (!meshRenderer) meshRenderer = engine::Ref<engine::MeshRenderer>(getComponent<engine::MeshRenderer>());
    if (!mesh) mesh = engine::Ref<engine::Mesh>(engine::Mesh::create("Water"));
    if (!mesh) return;
    Quarn_Helper::StealthSet(meshRenderer.get(), mesh.get());

    const int count = std::max(WaveCount, 0);
    // Ten segments need 11 columns, so 33 vertices, and 4 triangles each, so 120 indices. A count
    // of 0 or less leaves one column and no triangles.
    const std::size_t vertexCount = static_cast<std::size_t>(count) * 3 + 3;
    const std::size_t indexCount = static_cast<std::size_t>(count) * 12;
    if (positions.size() != vertexCount) positions.assign(vertexCount, engine::Vec3(0.0f));
    if (colours.size() != vertexCount) colours.assign(vertexCount, engine::Color());
    if (coords.size() != vertexCount) coords.assign(vertexCount, engine::Vec2(0.0f));
    // The indices depend on the count alone, so an unchanged size means they are still right.
    if (indices.size() != indexCount) {
        indices.assign(indexCount, 0);
        for (int j = 0; j < count; ++j) {
            const int b = j * 3;
            // Column j holds vertices b to b + 2 and the next column b + 3 to b + 5. For b = 0 the
            // wave band is 0,1,3 and 4,3,1, the sea band 1,2,4 and 5,4,2, all wound the same way.
            const int triangles[12] = {b, b + 1, b + 3, b + 4, b + 3, b + 1, b + 1, b + 2, b + 4, b + 5, b + 4, b + 2};
            std::copy(std::begin(triangles), std::end(triangles), indices.begin() + j * 12);
        }
    }

    for (int i = 0; i <= count; ++i) {
        colours[i * 3] = WaveColour;
        colours[i * 3 + 1] = SeaColour;
        colours[i * 3 + 2] = SeaColour;
    }

    if (const engine::Texture* noise = NoiseTex.get(); noise && noise->width() > 0 && noise->height() > 0) {
        WaveAge += WaveSpeed * engine::Time::deltaTime();
        for (int i = 0; i <= count; ++i) {
            // Centres the strip on the object: 10 segments of width 1 run from -5 to 5.
            const float x = WaveWidth * static_cast<float>(i) - WaveWidth * static_cast<float>(count) * 0.5f;
            const float n = SampleRed(*noise, WaveOffset + WaveFrequency * static_cast<float>(i), WaveAge);
            // Maps a sample of 0..1 to -WaveAmplitude..WaveAmplitude: 0.5 is rest height, 0.75
            // half the full rise.
            const float h = WaveAmplitude * (n - 0.5f) * 2.0f;
            positions[i * 3] = engine::Vec3(x, h, 0.0f);
            positions[i * 3 + 1] = engine::Vec3(x, h - WaveThickness, 0.0f);
            positions[i * 3 + 2] = engine::Vec3(x, h - SeaDepth, 0.0f);
        }
    }

    mesh->clear();
    // Vertices go in before the triangles that index them; bounds and normals are derived from
    // both and come last.
    mesh->setVertices(positions);
    mesh->setColors(colours);
    mesh->setTriangles(indices);
    mesh->setUvs(coords);
    mesh->recalculateBounds();
    mesh->recalculateNormals();
}

void Quarn_Water::OnDestroyed() { mesh = engine::Ref<engine::Mesh>(Quarn_Helper::Destroy(mesh.get())); }

float Quarn_Water::SampleRed(const engine::Texture& texture, float u, float v) {
    const int w = texture.width();
    const int h = texture.height();
    // Texel centres lie at half steps. With a width of 4, u = 0.125 gives x = 0, exactly texel 0,
    // while u = 0 gives -0.5, an even blend of texels 3 and 0.
    const float x = u * static_cast<float>(w) - 0.5f;
    const float y = v * static_cast<float>(h) - 0.5f;
    const float x0 = std::floor(x);
    const float y0 = std::floor(y);
    const float fx = x - x0;
    const float fy = y - y0;
    // Must come before the casts to int, which are undefined for such values; 0.5 yields a flat
    // wave.
    if (!std::isfinite(x0) || !std::isfinite(y0)) return 0.5f;
    auto wrap = [](float c, int size) {
        // fmod keeps the sign of its input, so -1 with size 4 stays -1 and needs the added size to
        // become 3.
        float m = std::fmod(c, static_cast<float>(size));
        if (m < 0.0f) m += static_cast<float>(size);
        const int i = static_cast<int>(m);
        return i >= size ? 0 : i;
    };
    const int xa = wrap(x0, w), xb = wrap(x0 + 1.0f, w);
    const int ya = wrap(y0, h), yb = wrap(y0 + 1.0f, h);
    const float bottom = texture.getPixel(xa, ya).r * (1.0f - fx) + texture.getPixel(xb, ya).r * fx;
    const float top = texture.getPixel(xa, yb).r * (1.0f - fx) + texture.getPixel(xb, yb).r * fx;
    return bottom * (1.0f - fy) + top * fy;
}
