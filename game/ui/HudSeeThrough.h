#pragma once
// Lets characters behind the match interface be seen: each listed element (a child of this object,
// with everything under it) fades to SeeThroughAlpha while the body of a character overlaps it on
// screen, and comes back once none does. Only the drawn alpha changes; taps reach the element as
// before.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderTypes.h"

namespace engine {
class SceneObject;
class UiGraphic;
}  // namespace engine

class HudSeeThrough : public engine::Component {
public:
    /// Names of the children that fade (saved).
    std::vector<std::string> Elements;
    /// Tags of the characters; a character's body is its "Body" child's sprite, else its own (saved).
    std::vector<std::string> Tags{"Player", "Enemy"};
    /// Alpha of an element a character is behind, as a fraction of its own (saved).
    float SeeThroughAlpha = 0.35f;
    /// Seconds of a whole fade either way, in real time: it also runs while the match is paused (saved).
    float FadeSeconds = 0.15f;

    static void describe(engine::TypeBuilder<HudSeeThrough>& t);

    /// The named element's fade now: 1 fully shown, down to SeeThroughAlpha; 1 for an unknown name.
    float Fade(const std::string& element) const;
    /// True when some character's body overlaps the named element on screen now.
    bool Covers(const std::string& element) const;

protected:
    void OnLateTick() override;

private:
    struct Graphic {
        engine::Ref<engine::UiGraphic> graphic;
        float alpha = 1.0f;  // its own alpha, which the fade multiplies
    };
    struct Element {
        std::string name;
        engine::Ref<engine::SceneObject> object;
        std::vector<Graphic> graphics;
        float fade = 1.0f;
    };
    /// Finds the elements and notes the own alpha of each graphic under them when first seen.
    void Collect();
    /// Screen rectangles (window coordinates) of the characters' bodies now.
    std::vector<engine::RectF> Bodies() const;
    bool Overlaps(const Element& e, const std::vector<engine::RectF>& bodies) const;

    std::vector<Element> elements_;
};
