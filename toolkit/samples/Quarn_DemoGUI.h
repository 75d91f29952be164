#pragma once
// The demo control panel: four buttons at the left edge ("Reload" the scene, "Prev" and "Next"
// through the demo scenes in build order, wrapping around, "Halve" the resolution of every
// destructible sprite) and the frame rate at the upper left, refreshed once a second. The panel
// is laid out in the reference units of Quarn_Tooltip and scales with the window.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_DemoGUI : public engine::Component {
public:
    /// The demo scenes in build order, as "Prev" and "Next" page through them.
    static const std::vector<std::string>& BuildOrder();
    /// The scene before current in the build order: the last one before the first (or for a
    /// scene not in the order); "" for an empty order.
    static std::string PreviousScene(const std::string& current);
    /// The scene after current: the first one after the last (or for a scene not in the order).
    static std::string NextScene(const std::string& current);

    /// Reloads the running scene (at the end of the frame).
    void Reload();
    /// Loads the previous demo scene (at the end of the frame).
    void Prev();
    /// Loads the next demo scene (at the end of the frame).
    void Next();
    /// Blurs, halves and sharpens every registered destructible sprite.
    void Halve();

    /// Frames per second: over the frames so far during the first second (0 before the first
    /// frame), then as measured over the last full second.
    float Fps() const { return fps; }

    /// Window rectangle of panel button index (0 "Reload", 1 "Prev", 2 "Next", 3 "Halve") for the
    /// current window: 100 x 50 reference units at x = 5, y = 50 + 55 * index.
    static engine::RectF ButtonRect(int index);
    /// The frame-rate label as drawn, e.g. "FPS: 60".
    std::string FpsText() const;

    static void describe(engine::TypeBuilder<Quarn_DemoGUI>& t);

protected:
    void OnTick() override;
    void OnInterfacePass() override;

private:
    float counter = 0.0f;
    int frames = 0;
    float fps = 0.0f;
    bool measured = false;  // a full second has been measured since the scene loaded
};
