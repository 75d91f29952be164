#pragma once
// An animated water surface drawn by the mesh renderer on this object: WaveCount + 1 columns of
// three vertices (wave top, wave bottom, sea bottom), joined by a wave band and a sea band. Each
// frame tick the wave heights follow the red channel of a noise texture that scrolls by WaveSpeed:
// column i reads it at (WaveOffset + WaveFrequency × i, WaveAge). The noise texture is read as
// repeating, so the coordinates may run past 1.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_Water : public engine::Component {
public:
    /// Colour of the wave tops. Default blue (0, 0, 1, 1).
    engine::Color WaveColour{0.0f, 0.0f, 1.0f, 1.0f};
    /// Number of wave segments (columns − 1). Default 10.
    int WaveCount = 10;
    /// Width of one segment in local units. Default 1.
    float WaveWidth = 1.0f;
    /// Height of the wave band. Default 1.
    float WaveThickness = 1.0f;
    /// Largest rise or fall of a wave top. Default 1.
    float WaveAmplitude = 1.0f;
    /// Noise texture step per column. Default 1.
    float WaveFrequency = 1.0f;
    /// Noise texture coordinate of column 0. Default 0.
    float WaveOffset = 0.0f;
    /// Scroll position in the noise texture; grows by WaveSpeed per second. Default 0.
    float WaveAge = 0.0f;
    /// Scroll speed. Default 0.1.
    float WaveSpeed = 0.1f;
    /// Colour of the wave bottoms and the sea. Default black (0, 0, 0, 1).
    engine::Color SeaColour{0.0f, 0.0f, 0.0f, 1.0f};
    /// Depth of the sea bottom below the wave tops. Default 10.
    float SeaDepth = 10.0f;
    /// Noise for the wave heights (must be readable); without it the vertices stay where they are.
    engine::Ref<engine::Texture> NoiseTex;

    static void describe(engine::TypeBuilder<Quarn_Water>& t);

    /// The generated mesh (made at the first frame tick; owned by this component).
    engine::Mesh* WaveMesh() const { return mesh.get(); }

protected:
    void OnTick() override;
    void OnDestroyed() override;

private:
    /// Red channel at (u, v), bilinear between the four nearest texels, wrapping at the edges.
    static float SampleRed(const engine::Texture& texture, float u, float v);

    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Mesh> mesh;
    std::vector<engine::Vec3> positions;
    std::vector<engine::Color> colours;
    std::vector<engine::Vec2> coords;
    std::vector<int> indices;
};
