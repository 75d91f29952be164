/*
 * Plays named clip states on a scene object: a tick moves the clock, raises the clip events it
 * passed, then hands a changed frame to the animator's own sink or else the shared default. Events
 * call methods by name on the object's components. Such a call may switch state, so a generation
 * counter tells the running step to stop. A shared queue, filled as animators start and worked
 * through within a time budget, readies frame pictures ahead of use.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <typeindex>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

Animator::FrameSink& defaultSink() {
    static Animator::FrameSink sink;
    return sink;
}

Animator::FramePreloader& defaultPreloader() {
    static Animator::FramePreloader preloader;
    return preloader;
}

/// Frames waiting to be readied, oldest first, and every path ever queued (each is readied once).
struct PreloadQueue {
    std::deque<std::string> pending;
    std::unordered_set<std::string> queued;
    long long pumpedFrame = -1;  // Time::frameCount() of the last pump from a tick
};

void forgetPreloads();

PreloadQueue& preloads() {
    static PreloadQueue q = [] {
        // Loaded pictures go with the asset cache: what was queued must be queued again then.
        AssetStore::onClear(&forgetPreloads);
        return PreloadQueue{};
    }();
    return q;
}

void forgetPreloads() {
    PreloadQueue& q = preloads();
    q.pending.clear();
    q.queued.clear();
    q.pumpedFrame = -1;
}

/// The event's value in the type the receiving method takes (a missing value gives that type's zero).
MessageArg argumentFor(const MethodInfo& m, const AnimationEvent& e) {
    if (!m.takesArgument) return {};
    const std::type_index t = m.argumentType;
    const bool isInt = e.argument == AnimationEvent::Argument::Int;
    // For a parsed event with a string or no argument, floatValue is still 0, so a numeric
    // parameter gets 0.
    const double number = isInt ? e.intValue : e.floatValue;
    // The cast drops the fraction: an event float of 2.7 reaches an int parameter as 2.
    if (t == typeid(int)) return static_cast<int>(number);
    if (t == typeid(float)) return static_cast<float>(number);
    if (t == typeid(double)) return number;
    if (t == typeid(bool)) return number != 0.0;
    if (t == typeid(std::string)) return e.stringValue;
    switch (e.argument) {
        case AnimationEvent::Argument::Int: return e.intValue;
        case AnimationEvent::Argument::Float: return e.floatValue;
        case AnimationEvent::Argument::String: return e.stringValue;
        case AnimationEvent::Argument::None: return {};
    }
    return {};
}

}  // namespace

void AnimatorState::describe(RecordBuilder<AnimatorState>& r) {
    r.field("name", &AnimatorState::name);
    r.field("clip", &AnimatorState::clip);
    r.field("speed", &AnimatorState::speed);
}

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("states", &Animator::states);
    t.field("defaultState", &Animator::defaultState);
    t.field("speed", &Animator::speed);
    // Being registered by name lets a clip event call Play, one way a state can switch in the
    // middle of a step.
    t.operation("Play", &Animator::play);
}

void Animator::setDefaultFrameSink(FrameSink sink) { defaultSink() = std::move(sink); }

void Animator::setDefaultFramePreloader(FramePreloader preloader) { defaultPreloader() = std::move(preloader); }

// The first match wins, so a later state with the same name cannot be reached. Do not keep the
// pointer across changes to states.
const AnimatorState* Animator::findState(const std::string& name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::hasState(const std::string& state) const { return findState(state) != nullptr; }

const AnimationClip* Animator::currentClip() const {
    const AnimatorState* s = findState(current_);
    return s ? s->clip.get() : nullptr;
}

// Whole passes are counted too: 1.25 seconds into a 0.5 second clip gives 2.5, looping or not,
// because time_ is not wrapped.
float Animator::normalizedTime() const {
    const AnimationClip* c = currentClip();
    if (!c || c->length() <= 0.0f) return 0.0f;
    return static_cast<float>(time_ / c->length());
}

void Animator::play(const std::string& state) {
    // Asking for the current state again does not restart it.
    if (state == current_ && findState(state)) return;
    if (!findState(state)) {
        Log::warning("animator on '" + object().name() + "': no state '" + state + "'");
        return;
    }
    current_ = state;
    time_ = 0.0;
    // Forgetting the last frame makes show() send the new one even if its index is the same.
    frame_ = -1;
    shownClip_ = nullptr;
    ++generation_;
    show();
}

void Animator::advance(float seconds) {
    const AnimatorState* st = findState(current_);
    const AnimationClip* clip = st ? st->clip.get() : nullptr;
    if (!clip) return;
    const double dt = static_cast<double>(seconds) * speed * st->speed;
    // The negated test also catches NaN. A negative speed holds the clip rather than playing it
    // backwards, and show() still sends a frame not yet shown.
    if (!(dt > 0.0)) {
        show();
        return;
    }
    const double len = clip->length();
    const double prev = time_;
    time_ += dt;
    const unsigned gen = generation_;
    if (len <= 0.0) {
        // A clip without length raises its events once, on its first step.
        if (prev == 0.0) fireEvents(*clip, 0.0, 0.0, true);
    } else if (clip->loop) {
        // With a 0.5 second clip, a step from 0.4 to 1.1 covers passes 0 to 2 and raises events in
        // 0.4 to 0.5, then 0 to 0.5, then 0 to 0.1.
        const double firstPass = std::floor(prev / len);
        const double lastPass = std::floor(time_ / len);
        // A huge step (a stall) raises each event at most a few times rather than thousands.
        const double start = std::max(firstPass, lastPass - 4.0);
        // At most five passes run. When earlier ones are dropped, the first pass run starts from
        // 0.
        for (double p = start; p <= lastPass && gen == generation_; p += 1.0) {
            const double from = p == firstPass ? prev - p * len : 0.0;
            const double to = p == lastPass ? time_ - p * len : len;
            fireEvents(*clip, from, to, p != lastPass);
        }
    } else if (prev < len) {
        // Once time_ reaches the length, later steps fail the prev < len test, so events at the
        // very end are not repeated.
        fireEvents(*clip, prev, std::min(time_, len), time_ >= len);
    }
    // If a handler switched state, play() has already shown the new clip's frame.
    if (gen == generation_) show();
}

void Animator::fireEvents(const AnimationClip& clip, double from, double to, bool includeEnd) {
    const unsigned gen = generation_;
    for (const AnimationEvent& e : clip.events) {
        const double t = e.time;
        // The window holds its start but not its end unless includeEnd is set, so an event exactly
        // where one step stops is raised by the next step and not twice.
        if (t < from || t > to || (t == to && !includeEnd)) continue;
        callEvent(e);
        // A handler that switched state ends this clip's events.
        if (gen != generation_) return;
    }
}

void Animator::callEvent(const AnimationEvent& e) {
    // Collected first so that a handler adding components does not disturb the loop that makes the
    // calls.
    std::vector<Component*> targets;
    for (const auto& c : object().components())
        if (!c->destroyPending()) targets.push_back(c.get());
    bool received = false;
    for (Component* c : targets) {
        const TypeInfo* type = c->typeInfo();
        const MethodInfo* m = type ? type->method(e.function) : nullptr;
        if (!m) continue;
        received = true;
        m->call(*c, argumentFor(*m, e));
    }
    if (!received) {
        // The set keeps a looping clip from logging the same missing receiver on each pass.
        if (unanswered_.insert(e.function).second)
            Log::warning("animation event '" + e.function + "' on '" + object().name() + "' has no receiver");
    }
}

void Animator::show() {
    const AnimationClip* clip = currentClip();
    if (!clip) return;
    const double len = clip->length();
    double t = time_;
    // time_ keeps growing, so it is folded here: 1.25 seconds in a 0.5 second loop looks up the
    // frame at 0.25. Without looping it holds at the length.
    if (len > 0.0) t = clip->loop ? std::fmod(time_, len) : std::min(time_, len);
    const int index = clip->frameAt(static_cast<float>(t));
    if (index == frame_ && clip == shownClip_) return;
    // Stored before the sink runs, so a show() reached from inside the sink does not send the same
    // frame again.
    frame_ = index;
    shownClip_ = clip;
    if (index < 0) return;
    if (sink_) sink_(*this, *clip, index);
    else if (defaultSink()) defaultSink()(*this, *clip, index);
}

void Animator::OnStart() {
    if (!sink_ && defaultPreloader()) {
        PreloadQueue& q = preloads();
        for (const AnimatorState& s : states)
            if (const AnimationClip* clip = s.clip.get())
                for (const std::string& path : clip->frames)
                    if (q.queued.insert(path).second) q.pending.push_back(path);
    }
    // A state chosen by play() before the start wins over the default.
    if (!current_.empty() || states.empty()) return;
    play(defaultState.empty() ? states.front().name : defaultState);
}

void Animator::OnTick() {
    PreloadQueue& q = preloads();
    // The first animator to tick with work waiting spends the frame's budget for all of them.
    if (!q.pending.empty() && q.pumpedFrame != Time::frameCount()) {
        q.pumpedFrame = Time::frameCount();
        pumpFramePreloads(kPreloadBudgetMs);
    }
    advance(Time::deltaTime());
}

void Animator::pumpFramePreloads(double budgetMs) {
    PreloadQueue& q = preloads();
    if (!defaultPreloader()) return;
    const auto start = std::chrono::steady_clock::now();
    while (!q.pending.empty()) {
        // Taken off the queue first: the preloader may start animators that queue more.
        const std::string path = std::move(q.pending.front());
        q.pending.pop_front();
        defaultPreloader()(path);
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        // Checked after a path is done, so even a budget of 0 readies one and the queue keeps
        // moving.
        if (spent.count() >= budgetMs) break;
    }
}

size_t Animator::pendingFramePreloads() { return preloads().pending.size(); }

void Animator::clearFramePreloads() { forgetPreloads(); }

}  // namespace engine
