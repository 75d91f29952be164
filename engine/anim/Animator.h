#pragma once
// Plays animation clips on its scene object, one named state at a time: shows each clip frame on
// the object's sprite renderer and calls the clip's events on the object's components in the frame
// whose time window reaches them (once per pass of a looping clip). Advances on scaled time, so it
// halts while the time scale is 0.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class TypeBuilder;
template <class S>
class RecordBuilder;

/// A state of the animator: a name and the clip it plays.
struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1.0f;  ///< multiplies the animator's speed in this state

    static void describe(RecordBuilder<AnimatorState>& r);
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;  ///< (saved)
    std::string defaultState;           ///< played before the first frame tick; "" = the first state (saved)
    float speed = 1.0f;                 ///< playback rate, 0 holds the current frame (saved)

    static void describe(TypeBuilder<Animator>& t);

    /// Plays the named state. Another state (or none so far) starts from its beginning; the state
    /// already playing carries on. An unknown name is logged and changes nothing.
    void play(const std::string& state);
    /// The state playing ("" before any).
    const std::string& currentState() const { return current_; }
    bool hasState(const std::string& state) const;
    /// The clip of the state playing (nullptr before any).
    const AnimationClip* currentClip() const;
    /// Seconds since the state began.
    float stateTime() const { return static_cast<float>(time_); }
    /// Passes through the clip since the state began: 0.5 halfway through the first, 1.25 a quarter
    /// into the second (0 for a clip without length).
    float normalizedTime() const;
    /// Frame index shown now (-1 before any state or for a clip without frames).
    int currentFrame() const { return frame_; }

    /// Moves the state on by `seconds` (times the speeds): fires the events passed, shows the frame.
    /// The frame tick calls it with the frame's scaled duration.
    void advance(float seconds);

    /// Receives each shown frame instead of the sprite renderer (tests, custom targets).
    using FrameSink = std::function<void(Animator&, const AnimationClip&, int frame)>;
    void setFrameSink(FrameSink sink) { sink_ = std::move(sink); }
    /// How frames reach sprite renderers when no sink is set (installed by the render layer).
    static void setDefaultFrameSink(FrameSink sink);
    /// Readies one frame's picture (installed by the render layer: it loads the frame's sprite).
    /// When an animator without a sink of its own starts, every frame of its clips is queued, and
    /// the queue is worked off a few milliseconds a frame (pumpFramePreloads), so that neither the
    /// start of many animators (a match's characters) nor a frame's first showing in play stalls a
    /// frame of the game. A frame shown before its turn comes is loaded when it is shown.
    using FramePreloader = std::function<void(const std::string& framePath)>;
    static void setDefaultFramePreloader(FramePreloader preloader);
    /// Readies queued frames until `budgetMs` is spent (at least one); the first animator tick of
    /// each frame calls it with kPreloadBudgetMs.
    static void pumpFramePreloads(double budgetMs);
    /// Frames queued and not readied yet.
    static size_t pendingFramePreloads();
    /// Forgets the queue and what was queued (tests, scene resets).
    static void clearFramePreloads();
    static constexpr double kPreloadBudgetMs = 3.0;

protected:
    void OnStart() override;
    void OnTick() override;

private:
    const AnimatorState* findState(const std::string& name) const;
    void fireEvents(const AnimationClip& clip, double from, double to, bool includeEnd);
    void callEvent(const AnimationEvent& e);
    void show();

    std::string current_;
    double time_ = 0.0;
    int frame_ = -1;
    const AnimationClip* shownClip_ = nullptr;
    unsigned generation_ = 0;
    FrameSink sink_;
    std::set<std::string> unanswered_;  // event functions already reported as having no receiver
};

}  // namespace engine
