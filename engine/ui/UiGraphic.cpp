/*
 * Multiplies the saved colour by the runtime tint channel by channel, so a tint alpha of 0.5
 * halves the drawn alpha and leaves `color` untouched.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace engine {

void UiGraphic::describe(TypeBuilder<UiGraphic>& t) {
    t.field("color", &UiGraphic::color);
    t.field("raycastTarget", &UiGraphic::raycastTarget);
}

Color UiGraphic::drawnColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

UiRect* UiGraphic::uiRect() const { return getComponent<UiRect>(); }

}  // namespace engine
