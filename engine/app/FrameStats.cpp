/*
 * Times frames and keeps the results as samples, which go to a CSV file and an on-screen graph.
 * install() wraps the frame loop's hooks around one shared instance: the input hook opens a frame,
 * the physics and draw hooks add their durations to the current sample, and the hook after the
 * interface pass closes it. Closing a frame fills in the physics counts, appends the sample to a
 * bounded history and writes its row if a CSV is open. A begin call must precede its matching end
 * call, because the pair share one stored start time.
 */
#include "engine/app/FrameStats.h"

#include <algorithm>
#include <memory>

#include <SDL_keycode.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/ImmediateUi.h"

namespace engine {
namespace {

// Holds the single installed instance. It is empty until install() runs, which is how install()
// detects a repeated call.
std::unique_ptr<FrameStats>& instance() {
    static std::unique_ptr<FrameStats> stats;
    return stats;
}

}  // namespace

FrameStats::~FrameStats() { closeCsv(); }

bool FrameStats::writeCsv(const std::string& path) {
    // Closes any earlier file first, since overwriting csv_ would lose its handle. If the open
    // below fails, csv_ stays null and endFrame() simply skips the row.
    closeCsv();
    csv_ = std::fopen(path.c_str(), "w");
    if (!csv_) {
        Log::error("frame stats: cannot write '" + path + "'; no CSV is written");
        return false;
    }
    csvPath_ = path;
    std::fputs("frame,total_ms,physics_ms,render_ms,bodies,contacts\n", csv_);
    return true;
}

void FrameStats::closeCsv() {
    if (!csv_) return;
    // fclose writes out what is still buffered, so a full disk may only show up here.
    if (std::fclose(csv_) != 0) Log::error("frame stats: writing '" + csvPath_ + "' failed");
    csv_ = nullptr;
}

// Starting from a blank sample matters because the physics and render times are summed into it.
// Frame numbers start at 1.
void FrameStats::beginFrame() {
    current_ = Sample{};
    current_.frame = ++frames_;
    countsSet_ = false;
    inFrame_ = true;
    frameStart_ = Clock::now();
}

void FrameStats::endFrame() {
    // With no open frame this does nothing, so the input hook can call it every time without
    // recording a finished frame twice.
    if (!inFrame_) return;
    inFrame_ = false;
    current_.totalMs = ms(Clock::now() - frameStart_);
    // Counts given through setCounts() win. Without them and without a physics world, both stay 0.
    if (!countsSet_) {
        if (PhysicsWorld* w = PhysicsWorld::find(Scene::active())) {
            current_.bodies = w->bodyCount();
            current_.contacts = w->box2d().GetContactCount();
        }
    }
    samples_.push_back(current_);
    while (samples_.size() > kHistory) samples_.pop_front();
    if (csv_) {
        std::fprintf(csv_, "%lld,%.3f,%.3f,%.3f,%d,%d\n", current_.frame, current_.totalMs, current_.physicsMs,
                     current_.renderMs, current_.bodies, current_.contacts);
        // Flushed each frame: a run that ends abruptly still leaves every frame it drew.
        std::fflush(csv_);
    }
}

void FrameStats::beginPhysics() { physicsStart_ = Clock::now(); }
// Adds rather than assigns, because several physics ticks can fall in one frame: three ticks of 2
// ms give 6 ms.
void FrameStats::endPhysics() { current_.physicsMs += ms(Clock::now() - physicsStart_); }
void FrameStats::beginRender() { renderStart_ = Clock::now(); }
// Summed as well: the installed hooks time the draw pass and the end of the interface pass
// separately.
void FrameStats::endRender() { current_.renderMs += ms(Clock::now() - renderStart_); }

// Must be called between beginFrame() and endFrame(), as beginFrame() clears both the counts and
// the flag.
void FrameStats::setCounts(int bodies, int contacts) {
    current_.bodies = bodies;
    current_.contacts = contacts;
    countsSet_ = true;
}

void FrameStats::drawGraph() const {
    if (samples_.empty()) return;
    const RectF screen = ImmediateUi::screen();
    constexpr float kWidth = 240.0f, kHeight = 80.0f, kMargin = 8.0f;
    constexpr double kFullScaleMs = 33.3;
    const RectF area{screen.xMax() - kWidth - kMargin, kMargin + 18.0f, kWidth, kHeight};
    ImmediateUi::box(area, Color(0.0f, 0.0f, 0.0f, 0.55f));
    const float bar = kWidth / static_cast<float>(kHistory);
    const float bottom = area.yMax();
    // Times above the full scale are cut to the graph's height. For example, 16.7 ms gives about
    // 40 of the 80 units, and 50 ms gives 80.
    auto height = [&](double v) { return static_cast<float>(std::min(v, kFullScaleMs) / kFullScaleMs) * kHeight; };
    for (size_t i = 0; i < samples_.size(); ++i) {
        const Sample& s = samples_[i];
        // Aligns the samples to the right edge while the history fills: with 100 samples the
        // oldest lands in slot 140 and the newest in slot 239.
        const float x = area.x + bar * static_cast<float>(i + kHistory - samples_.size());
        // Physics is capped at the total so that the upper part of the bar never gets a negative
        // height.
        const float total = height(s.totalMs), physics = height(std::min(s.physicsMs, s.totalMs));
        const Color rest = s.totalMs > 16.7 ? Color(0.95f, 0.35f, 0.3f) : Color(0.75f, 0.75f, 0.75f);
        ImmediateUi::box({x, bottom - total, bar, total - physics}, rest);
        ImmediateUi::box({x, bottom - physics, bar, physics}, Color(0.3f, 0.6f, 1.0f));
    }
    ImmediateUi::box({area.x, bottom - height(16.7), kWidth, 1.0f}, Color(1.0f, 1.0f, 0.3f));
    const Sample& last = samples_.back();
    char text[128];
    std::snprintf(text, sizeof text, "%.1f ms  physics %.1f  render %.1f  bodies %d  contacts %d", last.totalMs,
                  last.physicsMs, last.renderMs, last.bodies, last.contacts);
    UiStyle style;
    style.fontSize = 12;
    ImmediateUi::label({area.x - 120.0f, kMargin, kWidth + 120.0f, 16.0f}, text, style);
}

FrameStats* FrameStats::installed() { return instance().get(); }

void FrameStats::install(const std::string& csvPath) {
    // A second call must not wrap the hooks again, or each frame would be timed twice. Its path is
    // ignored.
    if (instance()) return;
    instance() = std::make_unique<FrameStats>();
    FrameStats* stats = instance().get();
    if (!csvPath.empty()) stats->writeCsv(csvPath);
    FrameHooks& h = FrameLoop::hooks();
    // The earlier hook is copied into the lambda, so it still runs inside the new one. It may be
    // empty, hence the check before the call.
    auto input = h.input;
    h.input = [stats, input] {
        stats->endFrame();  // a frame left open by a loop that skipped the interface pass
        stats->beginFrame();
        if (input) input();
        if (Input::keyDown(SDLK_F3)) stats->setGraphVisible(!stats->graphVisible());
    };
    auto physics = h.physicsStep;
    h.physicsStep = [stats, physics](float seconds) {
        stats->beginPhysics();
        if (physics) physics(seconds);
        stats->endPhysics();
    };
    auto draw = h.draw;
    h.draw = [stats, draw] {
        stats->beginRender();
        if (draw) draw();
        stats->endRender();
    };
    auto finish = h.afterInterfacePass;
    h.afterInterfacePass = [stats, finish] {
        // The current frame is still open here, so the graph ends with the previous frame. It is
        // drawn before the wrapped hook and outside the render timing, but counts towards the
        // total.
        if (stats->graphVisible()) stats->drawGraph();
        stats->beginRender();
        if (finish) finish();
        stats->endRender();
        stats->endFrame();
    };
}

}  // namespace engine
