#pragma once
// A scene setting for crisp crater rims: each late tick, before drawing, every registered
// destructible sprite whose edge sharpness is below Sharpness is raised to it. A sprite resets its
// sharpness to 1 whenever it takes new alpha data, so the setting is applied again after that;
// sprites already sharper (halved ones) are left as they are. Rendering only: stamping, outlines
// and splitting read the alpha data, which this does not touch.
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_CrispEdges : public engine::Component {
public:
    /// Least edge sharpness handed to the mask shader (1: as the alpha data; 4: a quarter as wide).
    float Sharpness = 4.0f;

    static void describe(engine::TypeBuilder<Quarn_CrispEdges>& t);

protected:
    void OnLateTick() override;
};
