#pragma once
// Frame-time statistics: each frame's total, physics and render times with the physics world's
// body and contact counts, written as CSV rows (--stats FILE) and shown as a small graph in the
// top-right corner of the window while F3 has it on. install() times the frame loop's hooks, so
// the main loop needs no calls of its own; the begin/end calls serve other loops and tests.
#include <chrono>
#include <cstdio>
#include <deque>
#include <string>

namespace engine {

class FrameStats {
public:
    /// One frame's figures; times in milliseconds.
    struct Sample {
        long long frame = 0;
        double totalMs = 0.0;
        double physicsMs = 0.0;  ///< every physics tick of the frame together
        double renderMs = 0.0;   ///< drawing the scene and the interface, presenting included
        int bodies = 0;          ///< Box2D bodies of the active scene's world
        int contacts = 0;        ///< Box2D contacts (pairs whose boxes overlap) of that world
    };
    /// Frames kept for the graph.
    static constexpr size_t kHistory = 240;

    FrameStats() = default;
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    /// Starts writing rows to `path` (header first, the file replaced); false, logged, when it
    /// cannot be written: the figures are still kept for the graph.
    bool writeCsv(const std::string& path);
    /// Flushes and closes the CSV file, if any.
    void closeCsv();

    void beginFrame();
    /// Ends the frame: takes the counts from the active scene's physics world (when it has one),
    /// keeps the sample and writes its row.
    void endFrame();
    void beginPhysics();
    void endPhysics();
    void beginRender();
    void endRender();
    /// Overrides the counts of the frame under way (for loops without a physics world).
    void setCounts(int bodies, int contacts);

    /// The most recent samples, oldest first (at most kHistory).
    const std::deque<Sample>& samples() const { return samples_; }
    /// The graph is drawn while visible. Default off; F3 flips it when installed.
    bool graphVisible() const { return graphVisible_; }
    void setGraphVisible(bool visible) { graphVisible_ = visible; }
    /// Queues the graph on the immediate interface for this frame: one bar per frame (physics
    /// blue, the rest grey), a line at 16.7 ms, and the last frame's figures as text.
    void drawGraph() const;

    /// Times the frame loop's hooks (input starts a frame, the interface pass's end closes it;
    /// F3 toggles the graph). csvPath empty: no CSV. Call once, after the hooks are set up.
    static void install(const std::string& csvPath);
    /// The installed instance (nullptr before install()).
    static FrameStats* installed();

private:
    using Clock = std::chrono::steady_clock;
    static double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

    std::FILE* csv_ = nullptr;
    std::string csvPath_;
    std::deque<Sample> samples_;
    Sample current_;
    Clock::time_point frameStart_{}, physicsStart_{}, renderStart_{};
    bool inFrame_ = false;
    bool countsSet_ = false;
    bool graphVisible_ = false;
    long long frames_ = 0;
};

}  // namespace engine
