#include "game/camera/ScaleBackgroundMap.h"

// Placeholder bodies; replaced by the implementation.
void ScaleBackgroundMap::describe(engine::TypeBuilder<ScaleBackgroundMap>& t) {}
void ScaleBackgroundMap::OnStart() {}
