#pragma once
// Scales a background sprite once so that it exactly fills the camera view.
#include "engine/core/Component.h"
#include "engine/data/TypeRegistry.h"

class ScaleBackgroundMap : public engine::Component {
public:
    static void describe(engine::TypeBuilder<ScaleBackgroundMap>& t);

protected:
    void OnStart() override;
};
