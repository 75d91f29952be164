#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"

using namespace engine;

TEST(CommandLine, ReadsEveryFlag) {
    const ParseResult r = parseCommandLine({"vantor", "--headless", "--frames", "60", "--seed", "7", "--scene",
                                            "EngineSmoke", "--settings", "/tmp/s.json", "--log-file", "l.txt",
                                            "--screenshot", "o.png", "--input", "i.json", "--size", "800x600"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 60);
    ASSERT_TRUE(r.options.seed.has_value());
    EXPECT_EQ(*r.options.seed, 7u);
    EXPECT_EQ(r.options.scene, "EngineSmoke");
    EXPECT_EQ(r.options.settingsFile, "/tmp/s.json");
    EXPECT_EQ(r.options.screenshot, "o.png");
    EXPECT_EQ(r.options.width, 800);
    EXPECT_EQ(r.options.height, 600);
}

TEST(CommandLine, BadArgumentsGiveAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"p", "--frames"}, "--frames needs a value"},
        {{"p", "--frames", "-3"}, "--frames"},
        {{"p", "--frames", "ten"}, "ten"},
        {{"p", "--seed", "1.5"}, "--seed"},
        {{"p", "--bogus"}, "unknown option '--bogus'"},
        {{"p", "--scene", "--headless"}, "--scene needs a value"},
        {{"p", "--size", "10x10"}, "--size"},
        {{"p", "--fullscreen", "--windowed"}, "exclude"},
    };
    for (const Case& c : cases) {
        const ParseResult r = parseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << "expected an error mentioning '" << c.mentions
                                                               << "', got '" << r.error << "'";
    }
}
