#pragma once
// A top-down spaceship: "Vertical" drives both thrusters, "Horizontal" adds thrust on the side
// away from the turn, and the "Jump" axis fires both guns.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/samples/Quarn_TopDownGun.h"
#include "toolkit/samples/Quarn_TopDownThruster.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_TopDownSpaceship : public engine::Component {
public:
    /// The thrusters; each may be empty.
    engine::Ref<Quarn_TopDownThruster> LeftThruster;
    engine::Ref<Quarn_TopDownThruster> RightThruster;
    /// This frame's throttles: "Vertical" + |max(0, "Horizontal")| and "Vertical" + |min(0, "Horizontal")|.
    float LeftThrottle = 0.0f;
    float RightThrottle = 0.0f;
    /// The guns; each may be empty.
    engine::Ref<Quarn_TopDownGun> LeftGun;
    engine::Ref<Quarn_TopDownGun> RightGun;

    static void describe(engine::TypeBuilder<Quarn_TopDownSpaceship>& t);

protected:
    void OnTick() override;
};
