#pragma once
// Shoots a copy of a bullet template along a drag of the primary pointer: from the press point,
// turned and sped up along the drag (velocity = drag vector × Power, in world units). An optional
// indicator sprite shows the shot while dragging: placed at the start, turned towards the pointer
// and scaled by the drag length (its sprite should reach one unit up from its pivot).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_DragToShoot : public engine::Component {
public:
    /// What is shot; nothing happens without it. A rigid body on its root gets the velocity.
    engine::Ref<engine::Template> Bullet;
    /// Speed per world unit of drag. Default 3.
    float Power = 3.0f;
    /// Degrees added to the bullet's turn. Default 0.
    float AngleOffset = 0.0f;
    /// Width in degrees of the uniform random spread added to the turn. Default 0.
    float AngleRandomness = 0.0f;
    /// Shown while dragging; may be empty.
    engine::Ref<engine::SpriteRenderer> Indicator;

    static void describe(engine::TypeBuilder<Quarn_DragToShoot>& t);

    /// True while a drag is in progress.
    bool Dragging() const { return down; }

protected:
    void OnTick() override;

private:
    bool down = false;
    engine::Vec3 startMousePosition{0.0f};
};
