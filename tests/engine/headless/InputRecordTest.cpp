// Recording what a person did and replaying it: the same events reach the same frames, with the
// same frame durations, and the script format reads back what it writes.
#include <optional>
#include <vector>

#include "InputMediaSupport.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"

namespace {

using namespace engine;

/// Everything input shows in one frame, for comparing two runs.
struct FrameView {
    // The unscaled frame time, so a replay that ran with other durations fails even where the
    // input looks the same.
    float duration;
    bool down, held, up;
    Vec2 position;
    bool spaceDown, space;
    float horizontal, horizontalRaw, vertical;

    // Compares the floats exactly. A replay has to give the same bits, including the smoothed
    // axes, which depend on each earlier frame duration.
    friend bool operator==(const FrameView&, const FrameView&) = default;
};

// Reads the state left by the last frame, so it is called once after each frame() and before new
// events are handled.
FrameView view() {
    return {Time::unscaledDeltaTime(), Input::pointerDown(), Input::pointerHeld(), Input::pointerUp(),
            Input::pointerPosition(), Input::keyDown(SDLK_SPACE), Input::key(SDLK_SPACE),
            Input::axis("Horizontal"), Input::axisRaw("Horizontal"), Input::axis("Vertical")};
}

class InputRecordTest : public mediatest::MediaFixture {};

TEST_F(InputRecordTest, ARecordedRunReplaysTheSameFrames) {
    const std::string file = tempDir() + "/run.json";
    // Recording starts before the first event, so frame 1 of the run is frame 1 of the script. 99
    // is the seed that the replay must give back.
    InputRecorder::start(file, 99, 1280, 720);
    // What a person did, between frames of uneven length.
    const std::vector<float> durations = {0.016f, 0.021f, 0.017f, 0.033f, 0.016f, 0.05f, 0.016f, 0.018f};
    // between[i] is sent just before the frame with durations[i], which is frame i + 1 of the run.
    // Entries left empty are frames without new input.
    std::vector<std::vector<SDL_Event>> between(durations.size());
    between[1] = {mouseButton(true, 300, 400), mouseMotion(320, 410)};
    between[2] = {mouseMotion(360, 420), keyEvent(true, SDLK_RIGHT)};
    // The button is still down from between[1], so this is release, press, release: three edges,
    // which need three frames when each frame takes one.
    between[3] = {mouseButton(false, 365, 421), mouseButton(true, 365, 421), mouseButton(false, 365, 421)};
    // A key tapped between two frames, also spread over frames, and a stick pushed down: positive
    // y in SDL is a negative vertical value.
    between[4] = {keyEvent(true, SDLK_SPACE), keyEvent(false, SDLK_SPACE), padAxis(2, SDL_CONTROLLER_AXIS_LEFTY, 20000)};
    between[6] = {keyEvent(false, SDLK_RIGHT), padAxis(2, SDL_CONTROLLER_AXIS_LEFTY, 0)};
    std::vector<FrameView> live;
    for (size_t i = 0; i < durations.size(); ++i) {
        for (const SDL_Event& e : between[i]) Input::handleEvent(e);
        frame(durations[i]);
        live.push_back(view());
    }
    // Two frames more so that edges held back by the one-edge-per-frame rule are taken.
    frame(0.02f);
    live.push_back(view());
    frame(0.02f);
    live.push_back(view());
    // Copied before stop() so that the events can be compared with those of the second recording
    // further down.
    const InputScript recorded = InputRecorder::script();
    ASSERT_TRUE(InputRecorder::stop()) << "the recording is written";

    Scene::resetAll();
    // Clears what the live run left held or half smoothed; the replay has to start from the same
    // empty state to match from its first frame.
    Input::reset();
    ASSERT_TRUE(ScriptedInput::load(file)) << "the recording reads back";
    EXPECT_EQ(ScriptedInput::seed(), std::optional<std::uint64_t>(99)) << "the seed is kept";
    // The replay is itself recorded. Comparing the two scripts afterwards shows that replayed
    // events pass through the recorder as live ones did, on the same frames.
    InputRecorder::start(tempDir() + "/again.json");
    std::vector<FrameView> replayed;
    for (long long f = 1; f <= static_cast<long long>(live.size()); ++f) {
        // The replay asks the script for each duration instead of using the table, so this also
        // checks what was written to the file. Script frames are numbered from 1.
        const std::optional<float> d = ScriptedInput::frameDuration(f);
        ASSERT_TRUE(d.has_value()) << "every recorded frame has a duration (frame " << f << ")";
        // Sent before each frame to show that devices are shut out. If it got through, the pointer
        // would jump to (1, 1) and the frames would no longer match.
        Input::handleEvent(mouseButton(true, 1, 1));  // a stray device event during the replay
        frame(*d);
        replayed.push_back(view());
    }
    ASSERT_EQ(replayed.size(), live.size()) << "as many frames as recorded";
    for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(replayed[i], live[i]) << "frame " << i + 1 << " replays the same";
    EXPECT_EQ(InputRecorder::script().events, recorded.events) << "recording the replay gives the same event stream";
    EXPECT_EQ(InputRecorder::script().frameDurations, recorded.frameDurations) << "and the same frame durations";
    EXPECT_TRUE(ScriptedInput::finished()) << "every event was delivered";
    // Ten frames: the eight with durations in the table and the two run afterwards, although the
    // last ones brought no new events.
    EXPECT_EQ(ScriptedInput::lastFrame(), static_cast<long long>(live.size())) << "the script ends with the run";
}

TEST_F(InputRecordTest, TimedEventsArriveInTheFrameThatReachesTheirTime) {
    // Events placed by time and by frame are mixed in one script, and the later time is listed
    // before the earlier one.
    auto script = InputScript::parse(R"({"events": [
        {"time": 0.05, "type": "keyDown", "key": "Left"},
        {"time": 0, "type": "virtualAxis", "name": "Vertical", "value": 1},
        {"frame": 4, "type": "keyUp", "key": "Left"}]})");
    ASSERT_TRUE(script) << "the script parses";
    ScriptedInput::play(*script);
    std::vector<float> raw;
    for (int i = 0; i < 5; ++i) {
        frame(0.02f);
        raw.push_back(Input::axisRaw("Horizontal"));
        // Checked in the first frame only. The raw value is used because the smoothed one would
        // still be on its way to 1.
        if (i == 0) {
            EXPECT_EQ(Input::axisRaw("Vertical"), 1.0f) << "a time of 0 is the first frame";
        }
    }
    // Frame ends: 0.02, 0.04, 0.06 (reaches 0.05), 0.08 (frame 4 releases), 0.10.
    const std::vector<float> want = {0, 0, -1, 0, 0};
    EXPECT_EQ(raw, want) << "the key is held from the frame that reaches 0.05 s to frame 4";
}

TEST_F(InputRecordTest, ScriptFormatRoundTripsAndSkipsBadEntries) {
    std::vector<std::string> problems;
    // Five of the ten events are bad: frame 0, an unknown type, an unknown key, a move without y,
    // and one with neither frame nor time. With the "x" among the durations that makes six
    // problems.
    auto s = InputScript::parse(R"({"seed": 5, "screen": [800, 600], "frames": [0.016, "x", 0.02],
        "events": [
          {"frame": 1, "type": "pointerDown", "x": 1.5, "y": 2.25, "touch": true},
          {"frame": 2, "type": "keyDown", "key": "Space"},
          {"frame": 2, "type": "padAxis", "pad": 3, "name": "leftx", "value": -0.5},
          {"frame": 3, "type": "padDown", "name": "a"},
          {"time": 0.5, "type": "padRemoved", "pad": 3},
          {"frame": 0, "type": "keyUp", "key": "Space"},
          {"frame": 2, "type": "jump"},
          {"frame": 2, "type": "keyUp", "key": "NoSuchKey"},
          {"frame": 2, "type": "pointerMove", "x": 1},
          {"type": "keyUp", "key": "Space"}
        ]})",
                                &problems);
    ASSERT_TRUE(s) << "a script with bad entries still reads";
    EXPECT_EQ(s->events.size(), 5u) << "the five good events are kept";
    EXPECT_EQ(problems.size(), 6u) << "one problem per bad frame duration or event";
    // The bad duration keeps its place as 0. Dropping it would shift 0.02 from the third frame to
    // the second.
    EXPECT_EQ(s->frameDurations, (std::vector<float>{0.016f, 0.0f, 0.02f})) << "a bad duration reads as 0";
    ASSERT_TRUE(s->screen.has_value()) << "the screen size is read";
    EXPECT_EQ(s->screen->first, 800) << "screen width";

    auto back = InputScript::parse(s->toJson());
    ASSERT_TRUE(back) << "written scripts read back";
    EXPECT_EQ(back->events, s->events) << "events survive writing and reading";
    // Compared as exact floats: if writing rounded the durations, a replay would drift from the
    // run it was recorded from.
    EXPECT_EQ(back->frameDurations, s->frameDurations) << "durations survive exactly";
    EXPECT_EQ(back->seed, s->seed) << "the seed survives";

    // This is valid JSON, unlike the next one, and is refused only because its top level is an
    // array.
    EXPECT_FALSE(InputScript::parse("[1, 2]")) << "a script must be an object";
    EXPECT_FALSE(InputScript::parse("{broken")) << "broken JSON is not a script";
    Log::Capture log;
    EXPECT_FALSE(ScriptedInput::load(tempDir() + "/missing.json")) << "a missing file is refused";
    EXPECT_TRUE(log.contains(LogLevel::Error, "missing.json")) << "and logged with its path";
    EXPECT_FALSE(ScriptedInput::active()) << "nothing plays after a failed load";
}

TEST_F(InputRecordTest, KeysAndNamesThatAreNotUtf8AreWrittenAsJsonText) {
    // A key code past Unicode's range has a name whose bytes are not UTF-8: it is written as its
    // number. A controller name from a driver may hold any bytes: they are written replaced.
    InputScript s;
    // Unicode ends at 0x10FFFF, so 0x110000 is the first code past it and 1297294 lies further on.
    // Space is the ordinary case, which must keep its readable name.
    for (KeyCode key : {KeyCode{1297294}, KeyCode{0x110000}, KeyCode{SDLK_SPACE}}) {
        ScriptedEvent e;
        e.frame = 1;
        e.event.type = InputEventType::KeyDown;
        e.event.key = key;
        s.events.push_back(e);
    }
    ScriptedEvent pad;
    pad.frame = 2;
    pad.event.type = InputEventType::PadDown;
    // 0xbc is a continuation byte with nothing before it and 0xff never occurs in UTF-8. Each
    // becomes its own U+FFFD, the bytes ef bf bd, so the name reads back as "a" and two
    // replacements.
    pad.event.name = "a\xbc\xff";
    s.events.push_back(pad);
    std::string text;
    // A JSON writer may throw on strings that are not UTF-8, which would lose the whole recording
    // for one odd name.
    ASSERT_NO_THROW(text = s.toJson()) << "every script can be written";
    std::vector<std::string> problems;
    auto back = InputScript::parse(text, &problems);
    ASSERT_TRUE(back) << "the written form reads back";
    EXPECT_TRUE(problems.empty()) << "with no problem";
    ASSERT_EQ(back->events.size(), 4u);
    // Only the three key events must come back unchanged. The controller name is altered by the
    // replacement and is checked by itself.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back->events[i], s.events[i]) << "key event " << i << " reads back the same";
    EXPECT_EQ(back->events[3].event.name, "a\xef\xbf\xbd\xef\xbf\xbd") << "bytes that are not UTF-8 read back as U+FFFD";
    EXPECT_NE(text.find("\"Space\""), std::string::npos) << "a key with a name is still written by its name";
}

TEST_F(InputRecordTest, WrongTypedFieldsAreProblemsAndAFileWithProblemsIsRefused) {
    // Each entry has one fault: a text pad id, a text touch flag, a text x, a key number too large
    // for 32 bits, and a negative pad id. One fault each is why exactly one problem is expected.
    const char* bad[] = {
        R"({"frame": 1, "type": "padDown", "pad": "one", "name": "a"})",
        R"({"frame": 1, "type": "pointerDown", "x": 1, "y": 2, "touch": "yes"})",
        R"({"frame": 1, "type": "pointerDown", "x": "left", "y": 1})",
        R"({"frame": 1, "type": "keyDown", "key": 99999999999})",
        R"({"frame": 1, "type": "padAxis", "pad": -4, "name": "leftx", "value": 1})",
    };
    for (const char* event : bad) {
        SCOPED_TRACE(event);
        // parse() and load() treat the same text differently. parse() skips the bad event, reports
        // it and returns a script; load() refuses the file as a whole.
        const std::string text = std::string(R"({"events": [)") + event + "]}";
        std::vector<std::string> problems;
        auto s = InputScript::parse(text, &problems);
        ASSERT_TRUE(s) << "expected parsing to go on past the bad event";
        EXPECT_TRUE(s->events.empty()) << "expected the bad event skipped";
        EXPECT_EQ(problems.size(), 1u) << "expected one problem reported";

        const std::string path = tempDir() + "/bad-script.json";
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before load() opens the file. Each round overwrites the file of the one before.
        std::ofstream(path) << text;
        Log::Capture log;
        EXPECT_FALSE(ScriptedInput::load(path)) << "expected a script file with a problem refused";
        EXPECT_TRUE(log.contains(LogLevel::Error, "refused")) << "expected the refusal logged";
    }
}

TEST_F(InputRecordTest, ScriptPositionsFollowTheWindowSize) {
    // Reference units (no "screen") and window pixels of a recorded screen, played in windows of
    // other sizes: the view is fitted by height and centred.
    struct Case {
        const char* screen;  // "" for reference units
        int width, height;
        Vec2 scripted;
        Vec2 window;  // top-left origin, y down
    };
    // The scale is window height over script height, and x is measured from the centre. Reference
    // units are 1280 x 720: in an 800 x 480 window x 300 is 340 left of centre, so 400 - 340 * 480
    // / 720 = 173.3. For a recorded 800 x 600 screen in 1280 x 720 the scale is 1.2, so x 10
    // becomes 640 - 390 * 1.2 = 172 and y 100 becomes 120.
    const Case cases[] = {
        {"", 1280, 720, {300, 200}, {300, 200}},
        {"", 800, 480, {640, 360}, {400, 240}},
        {"", 800, 480, {300, 200}, {400 - 340 * 480.0f / 720, 200 * 480.0f / 720}},
        {"", 2340, 1080, {300, 200}, {1170 - 340 * 1.5f, 300}},
        {R"("screen": [800, 600], )", 1280, 720, {10, 100}, {640 - 390 * 1.2f, 120}},
        {R"("screen": [1280, 720], )", 1280, 720, {10, 100}, {10, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + std::to_string(c.width) + "x" + std::to_string(c.height));
        // The press of the case before is never released. Without the reset the pointer would
        // still be held and the next press could give no down edge.
        Input::reset();
        Input::setScreenSize(c.width, c.height);
        // c.screen carries its own trailing comma, so an empty string leaves a valid object
        // without a "screen" field.
        const std::string text = std::string("{") + c.screen + R"("events": [{"frame": 1, "type": "pointerDown", "x": )" +
                                 std::to_string(c.scripted.x) + R"(, "y": )" + std::to_string(c.scripted.y) + "}]}";
        auto s = InputScript::parse(text);
        ASSERT_TRUE(s) << "expected the script to parse: " << text;
        ScriptedInput::play(*s);
        frame();
        EXPECT_TRUE(Input::pointerDown()) << "expected the press delivered";
        EXPECT_NEAR(Input::pointerWindowPosition().x, c.window.x, 1e-3) << "expected x fitted to the window";
        EXPECT_NEAR(Input::pointerWindowPosition().y, c.window.y, 1e-3) << "expected y scaled by the heights";
        // A recorded screen size only tells how to read the positions; it must not resize the
        // window the script is played in.
        EXPECT_EQ(Input::screenHeight(), c.height) << "expected a script to leave the window size alone";
    }
}

TEST_F(InputRecordTest, TheSameScriptHitsTheSameWorldPointAtAnySize) {
    registerRenderTypes();
    SceneObject* cam = Scene::active().createObject("Camera");
    Camera* camera = cam->addComponent<Camera>();
    camera->orthographicSize = 5.0f;
    auto s = InputScript::parse(R"({"events": [{"frame": 1, "type": "pointerDown", "x": 1000, "y": 150},
        {"frame": 2, "type": "pointerMove", "x": 200, "y": 650}]})");
    ASSERT_TRUE(s) << "expected the script to parse";
    std::vector<std::vector<Vec3>> worlds;
    // Three shapes as well as sizes, from about 1.67 to 2.17 wide for each unit of height. Fitting
    // by width would move the world points from one to the next.
    for (const auto& [w, h] : {std::pair{800, 480}, std::pair{1280, 720}, std::pair{2340, 1080}}) {
        Time::reset();  // script frames count from the first frame of a run
        Input::reset();
        Input::setScreenSize(w, h);
        // Input and camera each hold a screen size and must agree: Input turns script units into
        // pixels and the camera turns those pixels into world points.
        camera->setScreenSize(w, h);
        ScriptedInput::play(*s);
        std::vector<Vec3> seen;
        for (int i = 0; i < 2; ++i) {
            frame();
            // The position is read right after its frame, so seen[0] belongs to the press and
            // seen[1] to the move.
            seen.push_back(camera->screenToWorld(Input::pointerPosition3()));
        }
        worlds.push_back(seen);
    }
    // The first size serves as the reference, so the loop starts at 1.
    for (size_t size = 1; size < worlds.size(); ++size)
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(worlds[size][i].x, worlds[0][i].x, 1e-3) << "expected the same world x, size " << size << " frame " << i + 1;
            EXPECT_NEAR(worlds[size][i].y, worlds[0][i].y, 1e-3) << "expected the same world y, size " << size << " frame " << i + 1;
        }
    // Without this the comparisons above would also pass if each position came out as the same
    // world point.
    EXPECT_GT(std::abs(worlds[0][0].x - worlds[0][1].x), 1.0f) << "expected the two points to be apart in the world";
}

TEST_F(InputRecordTest, RecordingsStoreReferenceUnits) {
    // Set before the recording starts. At 1080 high one reference unit is 1.5 pixels, and the
    // centre (1170, 540) stands for (640, 360).
    Input::setScreenSize(2340, 1080);
    const std::string file = tempDir() + "/wide.json";
    InputRecorder::start(file, 3);
    Input::handleEvent(mouseButton(true, 1170, 540));
    frame();
    // 150 pixels right of centre is 150 / 1.5 = 100 units, so x becomes 740, and the bottom edge
    // 1080 / 1.5 becomes 720.
    Input::handleEvent(mouseButton(false, 1170 + 150, 1080));
    frame();
    ASSERT_TRUE(InputRecorder::stop()) << "expected the recording written";
    auto back = InputScript::readFile(file);
    ASSERT_TRUE(back) << "expected the recording to read back";
    // A "screen" entry would make the reader scale the positions from that size, although they are
    // already in reference units.
    EXPECT_FALSE(back->screen.has_value()) << "expected no window size: positions are reference units";
    ASSERT_EQ(back->events.size(), 2u) << "expected the press and the release";
    EXPECT_NEAR(back->events[0].event.position.x, 640, 1e-3) << "expected the window centre at the reference centre";
    EXPECT_NEAR(back->events[0].event.position.y, 360, 1e-3) << "expected the middle height at 360";
    EXPECT_NEAR(back->events[1].event.position.x, 740, 1e-3) << "expected 150 px at 1080 high to be 100 units";
    EXPECT_NEAR(back->events[1].event.position.y, 720, 1e-3) << "expected the bottom edge at 720";

    // Replayed in a small window, the press lands in its centre.
    Input::reset();
    Input::setScreenSize(800, 480);
    ScriptedInput::play(*back);
    frame();
    EXPECT_EQ(Input::pointerWindowPosition(), Vec2(400, 240)) << "expected the recorded centre at the new centre";
}

}  // namespace
