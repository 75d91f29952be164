/*
 * Hands argument lists to parseCommandLine and inspects the ParseResult, which carries an error
 * text and an options struct. Accepted lists must leave the error empty before their options are
 * read, while rejected lists must leave an error containing an expected fragment. The parsed
 * options also feed usesFixedStep, which decides from the combination of flags whether a run gets
 * a fixed frame time. The help text is checked by the same kind of fragment search.
 */
#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"

using namespace engine;

TEST(CommandLine, ReadsEveryFlag) {
    // The first element is the program name and is not parsed as an option, so a bare word is
    // accepted in that place.
    const ParseResult r = parseCommandLine({"vantor", "--headless", "--frames", "60", "--seed", "7", "--scene",
                                            "EngineSmoke", "--settings", "/tmp/s.json", "--log-file", "l.txt",
                                            "--screenshot", "o.png", "--input", "i.json", "--size", "800x600"});
    // Stops here on a parse error and prints it, since the options below would then mean little.
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 60);
    // The seed is optional, and dereferencing an empty optional is undefined, so the test must
    // stop here if it is missing.
    ASSERT_TRUE(r.options.seed.has_value());
    EXPECT_EQ(*r.options.seed, 7u);
    EXPECT_EQ(r.options.scene, "EngineSmoke");
    EXPECT_EQ(r.options.settingsFile, "/tmp/s.json");
    EXPECT_EQ(r.options.screenshot, "o.png");
    // One argument fills two fields: "800x600" is split at the x into width 800 and height 600.
    EXPECT_EQ(r.options.width, 800);
    EXPECT_EQ(r.options.height, 600);
}

TEST(CommandLine, BadArgumentsGiveAMessage) {
    struct Case {
        // A fragment of the message, not the whole text, so the wording around it can change
        // without breaking the row.
        std::vector<std::string> args;
        const char* mentions;
    };
    // The rows cover missing values, values that are malformed or out of range, unknown options,
    // pairs that exclude each other and options that need another one. In the row "--scene
    // --headless" the next flag must not be swallowed as the scene name, so the error is a missing
    // value.
    const Case cases[] = {
        {{"p", "--frames"}, "--frames needs a value"},
        {{"p", "--frames", "-3"}, "--frames"},
        {{"p", "--frames", "ten"}, "ten"},
        {{"p", "--seed", "1.5"}, "--seed"},
        {{"p", "--bogus"}, "unknown option '--bogus'"},
        {{"p", "--scene", "--headless"}, "--scene needs a value"},
        {{"p", "--size", "10x10"}, "--size"},
        {{"p", "--fullscreen", "--windowed"}, "exclude"},
        {{"p", "--autoplay", "--level", "4"}, "--level needs 1, 2 or 3"},
        {{"p", "--autoplay", "--players", "0"}, "--players needs"},
        {{"p", "--autoplay", "--matches", "0"}, "--matches needs"},
        {{"p", "--level", "2"}, "--level needs --autoplay"},
        {{"p", "--autoplay", "--scene", "X"}, "exclude each other"},
        {{"p", "--autoplay", "--autopilot"}, "--autoplay and --autopilot exclude each other"},
        {{"p", "--matches", "2"}, "--matches needs --autoplay"},
        {{"p", "--keep-running"}, "--keep-running needs --input"},
        {{"p", "--headless", "--no-fixed-step"}, "exclude each other"},
    };
    for (const Case& c : cases) {
        const ParseResult r = parseCommandLine(c.args);
        // A list that is wrongly accepted fails here too, because an empty error contains none of
        // the fragments.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << "expected an error mentioning '" << c.mentions
                                                               << "', got '" << r.error << "'";
    }
}

TEST(CommandLine, ReadsTheAutoplayOptions) {
    // Level 3 is the highest of the values 1, 2 and 3 that the parser's message allows.
    const ParseResult r = parseCommandLine({"p", "--autoplay", "--level", "3", "--players", "5", "--matches", "2"});
    ASSERT_TRUE(r.error.empty()) << "expected the autoplay options accepted, got '" << r.error << "'";
    EXPECT_TRUE(r.options.autoplay) << "expected --autoplay set";
    EXPECT_EQ(r.options.level, 3) << "expected level 3";
    EXPECT_EQ(r.options.players, 5) << "expected 5 players";
    EXPECT_EQ(r.options.matches, 2) << "expected 2 matches";
}

TEST(CommandLine, AutopilotTakesAMatchCountButNoAutoplayChoices) {
    // On its own --matches is refused with "--matches needs --autoplay", but --autopilot satisfies
    // that condition as well.
    const ParseResult r = parseCommandLine({"p", "--autopilot", "--matches", "1"});
    ASSERT_TRUE(r.error.empty()) << "expected --autopilot with --matches accepted, got '" << r.error << "'";
    EXPECT_TRUE(r.options.autopilot) << "expected --autopilot set";
    EXPECT_FALSE(r.options.autoplay) << "expected --autopilot not to turn on --autoplay";
    EXPECT_EQ(r.options.matches, 1) << "expected 1 match";
    const ParseResult level = parseCommandLine({"p", "--autopilot", "--level", "2"});
    EXPECT_NE(level.error.find("--level needs --autoplay"), std::string::npos)
        << "expected the menus' level to stay the autopilot's, got '" << level.error << "'";
}

TEST(CommandLine, FixedStepIsOnForRunsThatShouldRepeat) {
    struct Case {
        std::vector<std::string> args;
        bool fixed;
    };
    // Any of --headless, --seed, --input or --fixed-step turns the fixed step on, while --frames
    // and --screenshot do not. An explicit --no-fixed-step beats --seed and --input, so "--seed 3
    // --no-fixed-step" gives false.
    const Case cases[] = {
        {{"p"}, false},
        {{"p", "--headless"}, true},
        {{"p", "--seed", "3"}, true},
        {{"p", "--input", "s.json"}, true},
        {{"p", "--fixed-step"}, true},
        {{"p", "--seed", "3", "--no-fixed-step"}, false},
        {{"p", "--input", "s.json", "--no-fixed-step"}, false},
        {{"p", "--frames", "10", "--screenshot", "x.png"}, false},
    };
    for (const Case& c : cases) {
        const ParseResult r = parseCommandLine(c.args);
        std::string line;
        // Joins the arguments again so that a failing row can be recognised from its message.
        for (const std::string& a : c.args) line += a + " ";
        ASSERT_TRUE(r.error.empty()) << "expected '" << line << "' accepted, got '" << r.error << "'";
        EXPECT_EQ(usesFixedStep(r.options), c.fixed)
            << "expected a " << (c.fixed ? "fixed" : "clock") << " frame time for '" << line << "'";
    }
    // --keep-running is refused without --input, so the two are passed together.
    const ParseResult keep = parseCommandLine({"p", "--input", "s.json", "--keep-running"});
    EXPECT_TRUE(keep.error.empty() && keep.options.keepRunning) << "expected --keep-running read with --input";
}

TEST(CommandLine, HelpSaysWhenARunRepeatsAndHowToLeave) {
    const std::string help = usageText("p", "Start");
    // "default Start" comes from the second argument of usageText, so this also checks that the
    // caller's default reaches the text.
    for (const char* needed : {"--fixed-step", "--no-fixed-step", "--keep-running", "repeats exactly", "Ctrl+Q",
                               "Esc", "Exit codes", "default Start"})
        EXPECT_NE(help.find(needed), std::string::npos) << "expected the help to mention '" << needed << "'";
}
