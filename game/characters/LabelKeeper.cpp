/*
 * Moves the children named "Health" and "HealthPlate" between two local heights, judged by where
 * the label's top edge would fall in the main camera's view. Place runs on each late tick: it gets
 * the covered share from Band, keeps its decision in below_ and hands the chosen height to
 * MoveLabels.
 */
#include "game/characters/LabelKeeper.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"

void LabelKeeper::describe(engine::TypeBuilder<LabelKeeper>& t) {
    t.field("topBand", &LabelKeeper::topBand);
    t.field("aboveY", &LabelKeeper::aboveY);
    t.field("belowY", &LabelKeeper::belowY);
    t.field("halfHeight", &LabelKeeper::halfHeight);
    t.field("margin", &LabelKeeper::margin);
    t.operation("Place", &LabelKeeper::Place);
}

void LabelKeeper::MoveLabels(float y) {
    for (const char* name : {"Health", "HealthPlate"}) {
        for (engine::SceneObject* child : object().children()) {
            if (child->name() != name) continue;
            engine::Vec3 p = child->transform().localPosition();
            // Written only when it changes: each write moves the label's drawing in the world.
            if (p.y != y) {
                p.y = y;
                child->transform().setLocalPosition(p);
            }
        }
    }
}

float LabelKeeper::Band() const {
    const engine::Camera* cam = engine::Camera::main();
    if (cam) {
        const auto* controller = cam->object().getComponent<CameraController>();
        // A band of zero or less on the controller counts as not set.
        if (controller && controller->topBand > 0.0f) return controller->topBand;
    }
    return topBand;
}

void LabelKeeper::Place() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vec3 origin = transform().position();
    const float scaleY = transform().lossyScale().y;
    // Measures the usual place even while the labels are below; measuring the moved labels would
    // send them straight back up.
    const engine::Vec3 top{origin.x, origin.y + (aboveY + halfHeight) * scaleY, origin.z};
    const float v = cam->worldToViewport(top).y;
    // Viewport y grows upward, so a band of 0.18 starts at 0.82.
    const float line = 1.0f - Band();
    // A character wholly above the view keeps its label where it is: nothing of it is seen.
    const bool covered = v > line && cam->worldToViewport(origin).y < 1.0f;
    // With the default band and margin the labels go down above 0.82 and return below 0.79; in
    // between they stay.
    if (!below_ && covered) below_ = true;
    else if (below_ && v < line - margin) below_ = false;
    MoveLabels(below_ ? belowY : aboveY);
}

void LabelKeeper::OnLateTick() { Place(); }
