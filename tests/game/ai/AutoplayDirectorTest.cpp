// The director of computer-vs-computer runs: match choices and seeds, the bounds it checks every
// frame, the per-match lines and the exit code. The match scene here is a stand-in holding a
// disabled match controller, so each test decides what the match does.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "AiFixture.h"
#include "engine/data/AssetStore.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

// Drives the autoplay director against a tiny match scene that each test writes to a private asset
// folder and that holds only a disabled match controller. A test begins a run, loads the scene,
// steps frames by hand and ends a match itself by calling ChangeTurn with one team left on the
// field. Results are read back from captured log lines, the played and failed counters, the
// settings and the exit code. The director, the settings and the scene are static state, so
// reset() has to run between runs, or one run's counts would reach the next.
class AutoplayDirectorTest : public AiFixture {
protected:
    void SetUp() override {
        AiFixture::SetUp();
        // Drops the controller the base fixture has just made, so match() can only find the one
        // that comes with the loaded scene file.
        reset();
        std::string templ = (std::filesystem::temp_directory_path() / "vantor-autoplay-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer; templ
        // holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr) << "expected a temporary directory";
        dir_ = templ;
        std::filesystem::create_directories(dir_ / "scenes");
        // The unnamed stream is closed at the end of this statement, so the whole file is on disk
        // before a test loads the scene.
        std::ofstream(dir_ / "scenes" / "GamePlayScene.json")
            << R"({"objects": [{"name": "Match", "components": [{"type": "VantorGameController", "enabled": false}]}]})";
        oldRoots_ = engine::AssetStore::roots();
        // The private folder goes in front of the regular roots, so its GamePlayScene is found
        // first while all other assets still resolve.
        std::vector<std::string> roots{dir_.string()};
        roots.insert(roots.end(), oldRoots_.begin(), oldRoots_.end());
        engine::AssetStore::setRoots(roots);
    }

    void TearDown() override {
        // Objects go before the roots change and the folder is deleted. The base TearDown does
        // nothing beyond this same reset().
        reset();
        engine::AssetStore::setRoots(oldRoots_);
        // With an error code, remove_all reports a failed delete instead of throwing out of the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    /// Begins a run and loads its first match as the program does.
    void begin(AutoplayOptions options) {
        AutoplayDirector::Begin(options);
        // A failed ASSERT leaves only this helper, not the calling test, so callers still check
        // match() for null before using it.
        ASSERT_TRUE(scene().loadNow(AutoplayDirector::MatchScene)) << "expected the stand-in match scene to load";
    }

    static VantorGameController* match() { return scene().findComponent<VantorGameController>(); }

    // Steps fixed frames of 1/60 s without waiting for real time: 0.5 s comes to about 30 frames,
    // and any positive time runs at least one.
    static void runSeconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) engine::FrameLoop::runFrame(1.0f / 60.0f);
    }

    // Counts lines, not occurrences: a line holding the text twice adds one.
    static int countLines(const engine::Log::Capture& log, std::string_view text) {
        int n = 0;
        for (const engine::Log::Line& l : log.lines())
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }

    std::filesystem::path dir_;
    std::vector<std::string> oldRoots_;
};

TEST_F(AutoplayDirectorTest, EachMatchGetsItsChoicesAndItsSeed) {
    AutoplayOptions o;
    o.level = 3;
    o.players = 2;
    o.seed = 41;
    o.matches = 3;
    begin(o);
    EXPECT_EQ(Setting::TypeGame, 0) << "expected single-player mode";
    EXPECT_EQ(Setting::NumberPlayer, 2) << "expected the chosen team size";
    EXPECT_EQ(Setting::Level, 3) << "expected the chosen level";
    // Seed 41 with six maps gives map 5; matches 2 and 3 have seeds 42 and 43 and so wrap to maps
    // 0 and 1.
    EXPECT_EQ(Setting::IndexMap, 41 % AutoplayDirector::DefaultMapCount) << "expected the map drawn from the seed";
    EXPECT_TRUE(VantorUIManager::AutoplayBothTeams) << "expected both teams on autoplay";
    // The first number drawn must equal the first one after seeding with 41 by hand. This holds
    // only while nothing draws between the director's seeding and this line.
    const std::uint32_t first = engine::Random::next();
    engine::Random::seed(41);
    EXPECT_EQ(engine::Random::next(), first) << "expected the random generator seeded with the match seed";
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(AutoplayDirector::SeedOfMatch(k), 40u + k) << "expected seed + k - 1 for match " << k;
        EXPECT_EQ(AutoplayDirector::MapOfMatch(k), static_cast<int>((40u + k) % 6)) << "expected the maps to cycle";
    }
}

TEST_F(AutoplayDirectorTest, AWonMatchIsReportedAndTheNextOneLoads) {
    AutoplayOptions o;
    o.seed = 7;
    o.matches = 2;
    begin(o);
    engine::Log::Capture log;
    VantorGameController* first = match();
    ASSERT_NE(first, nullptr);
    // The raw pointer dangles once the next scene loads; the Ref turns false instead, which lets
    // the test see that the controller is gone.
    const engine::Ref<VantorGameController> firstRef(first);
    character("Survivor", "Enemy", {0.0f, 0.0f});
    runSeconds(0.5f);
    first->ChangeTurn();  // its game-over test finds no green character
    runSeconds(2.1f);
    // The expected text stops before the number of seconds, so the check does not depend on the
    // exact match length.
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "autoplay match 1: seed 7 winner blue turns 0 seconds"))
        << "expected the line of the won match";
    EXPECT_EQ(AutoplayDirector::MatchesPlayed(), 1) << "expected one match played";
    // The exit code stays empty while a run goes on and gets a value only at its end.
    EXPECT_FALSE(AutoplayDirector::ExitCode().has_value()) << "expected the run to go on to match 2";
    EXPECT_EQ(Setting::IndexMap, 8 % 6) << "expected match 2's choices";
    VantorGameController* second = match();
    ASSERT_NE(second, nullptr) << "expected the match scene loaded again";
    EXPECT_FALSE(firstRef) << "expected the first match's controller gone with its scene";

    // Blue's survivor went with the first scene, so this green character stands alone and match 2
    // goes to the other team.
    character("Survivor", "Player", {0.0f, 0.0f});
    second->ChangeTurn();
    runSeconds(2.1f);
    EXPECT_TRUE(log.contains("autoplay match 2: seed 8 winner green")) << "expected the line of match 2";
    ASSERT_TRUE(AutoplayDirector::ExitCode().has_value()) << "expected the run to end after the requested matches";
    EXPECT_EQ(*AutoplayDirector::ExitCode(), 0) << "expected exit code 0 when no bound broke";
}

TEST_F(AutoplayDirectorTest, BrokenBoundsFailTheMatchAndTheRun) {
    // One way to break a match: breakIt runs after a second of sound play, seconds is how long to
    // run on, and reason is the text expected after "failed: ".
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        float seconds;
        const char* reason;
    };
    // The stalled turn needs no action, only 61 s of frames to pass the 60 s limit. The other
    // faults show within 0.1 s because the bounds are checked every frame.
    const Case cases[] = {
        {"a turn that never ends", [] {}, static_cast<float>(AutoplayDirector::MaxTurnSeconds) + 1.0f, "no new turn for 60 s"},
        {"an error line", [] { engine::Log::error("something broke"); }, 0.1f, "1 error line(s) in the log"},
        {"an object at a non-finite position",
         [] { scene().createObject("Lost")->transform().setPosition({NAN, 0.0f, 0.0f}); }, 0.1f,
         "non-finite object 'Lost'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's failure count, exit code and objects; without it the count of
        // 1 below would not hold from the second case on.
        reset();
        AutoplayOptions o;
        o.matches = 1;
        begin(o);
        engine::Log::Capture log;
        runSeconds(1.0f);
        // Shows the match is sound up to here, so the failure that follows comes from breakIt or
        // the time after it.
        EXPECT_FALSE(AutoplayDirector::ExitCode().has_value()) << "expected the match to run before the fault";
        c.breakIt();
        runSeconds(c.seconds);
        EXPECT_TRUE(log.contains(std::string("failed: ") + c.reason)) << "expected the failure '" << c.reason << "'";
        EXPECT_EQ(AutoplayDirector::MatchesFailed(), 1) << "expected the match counted as broken";
        ASSERT_TRUE(AutoplayDirector::ExitCode().has_value()) << "expected the run to end";
        EXPECT_EQ(*AutoplayDirector::ExitCode(), 1) << "expected exit code 1 after a broken bound";
    }
}

TEST_F(AutoplayDirectorTest, TheFrameLimitFailsAnUnfinishedRun) {
    AutoplayOptions o;
    o.matches = 2;
    begin(o);
    // Half a second with no winner leaves both matches unfinished when the limit strikes.
    runSeconds(0.5f);
    EXPECT_EQ(AutoplayDirector::FrameLimitReached(), 1) << "expected exit code 1 with matches left to play";
    reset();
    EXPECT_EQ(AutoplayDirector::FrameLimitReached(), 0) << "expected exit code 0 without a run";
}

TEST_F(AutoplayDirectorTest, TerrainPixelsCountSolidAlphaOnTheTerrainLayer) {
    // Builds a terrain piece one pixel high with one alpha byte per pixel, so the list of values
    // fills the texture exactly. The texture reaches the renderer through its property block,
    // under "_AlphaTex".
    auto terrain = [](int layer, std::initializer_list<std::uint8_t> alpha) {
        engine::SceneObject* o = scene().createObject("Terrain");
        o->setLayer(layer);
        auto* r = o->addComponent<engine::SpriteRenderer>();
        engine::Texture* t = engine::Texture::create(static_cast<int>(alpha.size()), 1, engine::TextureFormat::Alpha8);
        std::copy(alpha.begin(), alpha.end(), t->bytes().begin());
        engine::PropertyBlock block;
        block.setTexture("_AlphaTex", t);
        r->setPropertyBlock(block);
    };
    EXPECT_EQ(AutoplayDirector::TerrainSolidPixels(), 0) << "expected no terrain pixels in an empty scene";
    // 127 lies just below the threshold and 128 just on it, so 128, 255 and 200 count and the sum
    // is 3.
    terrain(8, {0, 127, 128, 255, 200});
    EXPECT_EQ(AutoplayDirector::TerrainSolidPixels(), 3) << "expected pixels of alpha 128 or more counted";
    terrain(8, {255, 255});
    // Three opaque pixels on layer 9 must add nothing: 3 + 2 from layer 8 stays 5.
    terrain(9, {255, 255, 255});
    EXPECT_EQ(AutoplayDirector::TerrainSolidPixels(), 5) << "expected every terrain piece counted, other layers not";
}

TEST_F(AutoplayDirectorTest, FromTheMenusItWatchesTheMatchesThePlayerStartsAndStopsOnceThePanelIsLeft) {
    std::ofstream(dir_ / "scenes" / "HomeScene.json") << R"({"objects": []})";
    // Choices as the menus would leave them. Map 2 differs from the 5 that seed 5 would draw (5 %
    // 6), so a director that chose for itself would be noticed.
    Setting::TypeGame = 0;
    Setting::NumberPlayer = 1;
    Setting::IndexMap = 2;
    AutoplayOptions o;
    o.fromMenus = true;
    o.matches = 1;
    o.seed = 5;
    // Calls Begin directly because the begin() helper would also load the match scene, which here
    // is left to the player.
    AutoplayDirector::Begin(o);
    ASSERT_TRUE(scene().loadNow("HomeScene")) << "expected the stand-in home scene to load";
    engine::Log::Capture log;
    // A long stay in the menus is no stalled turn, and nothing is chosen or loaded for the player.
    runSeconds(static_cast<float>(AutoplayDirector::MaxTurnSeconds) + 5.0f);
    EXPECT_EQ(match(), nullptr) << "expected no match scene loaded by the director";
    EXPECT_EQ(countLines(log, "autoplay match"), 0) << "expected no match line while the player is in the menus";
    EXPECT_EQ(Setting::IndexMap, 2) << "expected the menus' map choice kept";
    EXPECT_EQ(Setting::NumberPlayer, 1) << "expected the menus' team size kept";
    EXPECT_TRUE(VantorUIManager::AutoplayBothTeams) << "expected the computer to play both teams";

    ASSERT_TRUE(scene().loadNow(AutoplayDirector::MatchScene)) << "expected the stand-in match scene to load";
    VantorGameController* m = match();
    ASSERT_NE(m, nullptr);
    const engine::Ref<VantorGameController> ref(m);
    character("Survivor", "Player", {0.0f, 0.0f});
    runSeconds(0.5f);
    m->ChangeTurn();
    runSeconds(2.1f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "autoplay match 1: seed 5 winner green turns 0 seconds"))
        << "expected the line of the won match";
    EXPECT_EQ(AutoplayDirector::MatchesPlayed(), 1) << "expected one match played";
    // Runs past the turn limit with the match already decided: the same controller must survive,
    // which rules out a reload of the scene.
    runSeconds(static_cast<float>(AutoplayDirector::MaxTurnSeconds) + 5.0f);
    EXPECT_TRUE(ref) << "expected the game-over scene left standing for the player's tap";
    EXPECT_FALSE(AutoplayDirector::ExitCode().has_value()) << "expected the run to wait while the panel shows";
    EXPECT_EQ(AutoplayDirector::MatchesFailed(), 0) << "expected a waiting panel not to count as a stalled turn";

    // Leaving the match scene is what ends the run here, even though the one requested match was
    // already played.
    ASSERT_TRUE(scene().loadNow("HomeScene")) << "expected the player's way home to load";
    runSeconds(0.1f);
    ASSERT_TRUE(AutoplayDirector::ExitCode().has_value()) << "expected the run to end back in the menus";
    EXPECT_EQ(*AutoplayDirector::ExitCode(), 0) << "expected exit code 0 after a sound match";
}
