#pragma once
// Slices every destructible object along a drag: the required key is pressed at one point and let
// go at another, and a stamp stretched between the two world points is cut. An optional indicator
// sprite shows the cut while the key is held: placed at the start, turned towards the pointer and
// stretched to it (its sprite should reach one unit up from its pivot).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/InputEvent.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_DragToSlice : public engine::Component {
public:
    /// The stamp stretched along the cut. Without it nothing is cut.
    engine::Ref<engine::Texture> StampTex;
    /// Width of the cut in world units. Default 1.
    float Thickness = 1.0f;
    /// Multiplier of the stamp alpha. Default 1.
    float Hardness = 1.0f;
    /// Shown while dragging; may be empty.
    engine::Ref<engine::SpriteRenderer> Indicator;
    /// The key held while dragging. Default the primary pointer.
    engine::KeyCode Requires = engine::kKeyPointer;

    static void describe(engine::TypeBuilder<Quarn_DragToSlice>& t);

    /// True while a drag is in progress.
    bool Dragging() const { return down; }

protected:
    void OnTick() override;

private:
    bool down = false;
    engine::Vec3 startMousePosition{0.0f};
};
