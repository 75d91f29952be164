#pragma once
// Removes this object after a number of seconds (scaled time), optionally fading its sprite
// renderer's alpha out over the last FadeSeconds.
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_DestroyAfterTime : public engine::Component {
public:
    /// Seconds left; counts down each frame tick, and at 0 or below the object is destroyed. Default 10.
    float Seconds = 10.0f;
    /// Fades the sprite renderer's alpha to clamp(Seconds / FadeSeconds, 0, 1). Default false.
    bool FadeOut = false;
    /// Length of the fade in seconds. Default 1.
    float FadeSeconds = 1.0f;

    static void describe(engine::TypeBuilder<Quarn_DestroyAfterTime>& t);

protected:
    void OnTick() override;
};
