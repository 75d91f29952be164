#include "game/camera/ViewportAnchor.h"

// Placeholder bodies; replaced by the implementation.
void ViewportAnchor::describe(engine::TypeBuilder<ViewportAnchor>& t) {}
void ViewportAnchor::Place() {}
void ViewportAnchor::OnStart() {}
void ViewportAnchor::OnLateTick() {}
