#pragma once
// Keeps a character's health label readable: while the label's usual place above the character
// lies inside the top band of the main camera's view (where the counters and the countdown sit),
// the label and its plate move below the character, and they go back once the place above is
// clear again (with a small margin, so that a character at the border does not make it flicker).
#include <string>

#include "engine/core/Component.h"
#include "engine/data/TypeRegistry.h"

class LabelKeeper : public engine::Component {
public:
    /// Share of the view's height, from its top, that the interface covers (saved). The main
    /// camera's CameraController.topBand, when it has one above zero, is used instead, so that
    /// the band is set in one place.
    float topBand = 0.18f;
    /// Local height of the labels' centre in their usual place, world units (saved).
    float aboveY = 0.95f;
    /// Local height of the labels' centre when moved below the character (saved).
    float belowY = -0.9f;
    /// Half the label's height, world units: its top edge is what must stay clear (saved).
    float halfHeight = 0.15f;
    /// Share of the view's height the label must clear the band by before it goes back (saved).
    float margin = 0.03f;

    static void describe(engine::TypeBuilder<LabelKeeper>& t);

    /// The band in use: the main camera controller's, else topBand.
    float Band() const;
    /// True while the labels are below the character.
    bool isBelow() const { return below_; }
    /// Decides the labels' place for the current view and moves them (bindable).
    void Place();

protected:
    void OnLateTick() override;

private:
    void MoveLabels(float y);
    bool below_ = false;
};
