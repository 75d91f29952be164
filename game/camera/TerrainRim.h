#pragma once
// Draws a darker copy of the destructible terrain it sits under, just behind it and through the
// same alpha mask. Where an explosion leaves a soft edge in the mask (between empty and solid) the
// terrain itself is partly see-through and the copy, strengthened by RimColor's alpha, shows
// there as a burnt rim around the crater. The terrain's renderer is read before every drawing, so
// a split-off piece that carries this child shows its own rim. Nothing is drawn until the terrain
// has an alpha mask.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
class SpriteRenderer;
}

class TerrainRim : public engine::Component {
public:
    /// Multiplies the terrain picture; an alpha above 1 widens the band that reads solid (saved).
    engine::Color RimColor{0.40f, 0.22f, 0.12f, 5.0f};
    /// Mask hardening handed to the copy's shader; 1 leaves the mask as it is (saved).
    float Sharpness = 1.0f;
    /// Sorting order of the copy relative to the terrain's; negative draws it behind (saved).
    int SortingOffset = -1;

    static void describe(engine::TypeBuilder<TerrainRim>& t);

    /// The renderer copied from: the parent object's sprite renderer (nullptr without one).
    engine::SpriteRenderer* Source() const;
    /// Copies sprite, material and mask values of Source() into this object's renderer now;
    /// false (and the copy's sprite cleared) while the source has no sprite or alpha mask.
    bool Follow();

protected:
    void OnBeforeRender() override;

private:
    bool warnedNoRenderer_ = false;
};
