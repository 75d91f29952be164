/*
 * Uses Seconds itself as the running clock, so changing it on a live object moves the end.
 */
#include "toolkit/samples/Quarn_DestroyAfterTime.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/core/Quarn_Helper.h"

void Quarn_DestroyAfterTime::describe(engine::TypeBuilder<Quarn_DestroyAfterTime>& t) {
    t.field("Seconds", &Quarn_DestroyAfterTime::Seconds);
    t.field("FadeOut", &Quarn_DestroyAfterTime::FadeOut);
    t.field("FadeSeconds", &Quarn_DestroyAfterTime::FadeSeconds);
}

void Quarn_DestroyAfterTime::OnTick() {
    Seconds -= engine::Time::deltaTime();
    if (Seconds <= 0.0f) {
        Quarn_Helper::Destroy(&object());
        return;
    }
    if (!FadeOut) return;
    // With FadeSeconds at 2 and 0.5 s left, alpha is 0.25. Before the fade begins the ratio is
    // above 1 and is clamped, so alpha is held at 1.
    if (auto* renderer = getComponent<engine::SpriteRenderer>())
        renderer->color.a = std::clamp(Quarn_Helper::Divide(Seconds, FadeSeconds), 0.0f, 1.0f);
}
