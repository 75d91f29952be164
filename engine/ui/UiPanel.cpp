/*
 * Shows and hides an object through its active flag, and registers those operations by name. No
 * state is kept here, so a flag changed elsewhere is what Toggle flips and isShown reports.
 */
#include "engine/ui/UiPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void UiPanel::describe(TypeBuilder<UiPanel>& t) {
    t.operation("Show", &UiPanel::Show);
    t.operation("Hide", &UiPanel::Hide);
    t.operation("Toggle", &UiPanel::Toggle);
    t.operation("SetShown", &UiPanel::SetShown);
}

void UiPanel::Show() { object().setActive(true); }
void UiPanel::Hide() { object().setActive(false); }
void UiPanel::Toggle() { object().setActive(!object().activeSelf()); }
void UiPanel::SetShown(bool shown) { object().setActive(shown); }
bool UiPanel::isShown() const { return object().activeSelf(); }

}  // namespace engine
