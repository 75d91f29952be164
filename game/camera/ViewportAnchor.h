#pragma once
// Keeps its object at a fixed point of the main camera's view (viewport coordinates, (0, 0)
// bottom-left to (1, 1) top-right), so that world-space markers stay over interface zones while
// the view pans.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/TypeRegistry.h"

class ViewportAnchor : public engine::Component {
public:
    engine::Vec2 viewport{0.5f, 0.5f};  ///< point of the view (saved)
    float depth = 0.0f;                 ///< world z kept (saved)

    static void describe(engine::TypeBuilder<ViewportAnchor>& t);
    /// Moves the object to its view point now.
    void Place();

protected:
    void OnStart() override;
    void OnLateTick() override;
};
