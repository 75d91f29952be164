/*
 * Checks how an ad request is assembled through its builder and read back afterwards. Each test
 * chains setter calls, calls build(), and compares the resulting constant request with the
 * expected values. Together the tests pin down how unset settings read, how empty or repeated
 * entries and impossible dates are treated, and that a builder can go on being used after build().
 * No ad network is started here. The only outside state is the log, which the birthday test
 * captures to count warnings.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/AdRequest.h"
#include "engine/core/Log.h"

using engine::Log;
using engine::LogLevel;
using engine::ads::AdDate;
using engine::ads::AdRequest;
using engine::ads::Gender;

// Sets one value of each kind in a single chain. The simulator is added through its constant but
// compared with the literal "SIMULATOR", so changing the constant's text fails here.
TEST(AdRequest, BuilderKeepsEverySettingOfTheGamesRequest) {
    const AdRequest r = AdRequest::Builder()
                            .addTestDevice(AdRequest::TestDeviceSimulator)
                            .addTestDevice("0123456789ABCDEF0123456789ABCDEF")
                            .addKeyword("game")
                            .setGender(Gender::Male)
                            .setBirthday({1985, 1, 1})
                            .tagForChildDirectedTreatment(false)
                            .addExtra("color_bg", "9B30FF")
                            .build();

    // A braced list with a comma in it needs the outer parentheses, because the preprocessor would
    // otherwise split it into extra macro arguments.
    EXPECT_EQ(r.testDevices(), (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}))
        << "both test devices, in the order added";
    EXPECT_TRUE(r.isTestDevice("SIMULATOR")) << "the simulator is a test device";
    EXPECT_FALSE(r.isTestDevice("FFFF")) << "an unlisted device is not a test device";
    EXPECT_EQ(r.keywords(), std::vector<std::string>{"game"}) << "the one keyword";
    EXPECT_EQ(r.gender(), Gender::Male) << "gender set to male";
    // ASSERT ends the test here if the optional is empty, so the next line never dereferences
    // nothing.
    ASSERT_TRUE(r.birthday().has_value()) << "birthday set";
    EXPECT_EQ(*r.birthday(), (AdDate{1985, 1, 1})) << "birthday 1 January 1985";
    ASSERT_TRUE(r.childDirectedTreatment().has_value()) << "child-directed treatment explicitly tagged";
    EXPECT_FALSE(*r.childDirectedTreatment()) << "tagged as not child-directed";
    EXPECT_EQ(r.extras().size(), 1u) << "exactly one extra";
    EXPECT_EQ(r.extra("color_bg"), "9B30FF") << "extra color_bg keeps its value";
}

// Birthday and child-directed treatment are optionals, so "not set" stays distinct from a set
// value such as false. A missing extra reads as an empty string, so extra() alone cannot tell a
// missing key from one stored with an empty value.
TEST(AdRequest, UnsetSettingsReadAsUnsetNotAsDefaults) {
    const AdRequest r = AdRequest::Builder().build();
    EXPECT_TRUE(r.testDevices().empty()) << "no test devices unless added";
    EXPECT_TRUE(r.keywords().empty()) << "no keywords unless added";
    EXPECT_EQ(r.gender(), Gender::Unknown) << "gender unknown unless set";
    EXPECT_FALSE(r.birthday().has_value()) << "no birthday unless set";
    EXPECT_FALSE(r.childDirectedTreatment().has_value())
        << "child-directed treatment unspecified, distinct from 'not child-directed'";
    EXPECT_TRUE(r.extras().empty()) << "no extras unless added";
    EXPECT_EQ(r.extra("color_bg"), "") << "a missing extra reads as empty";
}

// Lists and extras treat repeats differently. A repeated device or keyword leaves the first entry
// in place, so "game", "game", "war" gives two keywords, while a repeated extra key overwrites, so
// "000000" gives way to "9B30FF".
TEST(AdRequest, IgnoresEmptyAndRepeatedEntriesAndKeepsTheLastExtraValue) {
    const AdRequest r = AdRequest::Builder()
                            .addTestDevice("")
                            .addTestDevice("A")
                            .addTestDevice("A")
                            .addKeyword("")
                            .addKeyword("game")
                            .addKeyword("game")
                            .addKeyword("war")
                            .addExtra("", "x")
                            .addExtra("color_bg", "000000")
                            .addExtra("color_bg", "9B30FF")
                            .build();
    EXPECT_EQ(r.testDevices(), std::vector<std::string>{"A"}) << "empty and repeated device ids dropped";
    EXPECT_EQ(r.keywords(), (std::vector<std::string>{"game", "war"})) << "empty and repeated keywords dropped";
    EXPECT_EQ(r.extras().size(), 1u) << "empty extra key dropped, repeated key stored once";
    EXPECT_EQ(r.extra("color_bg"), "9B30FF") << "a repeated extra key keeps the last value";
}

TEST(AdRequest, BirthdayAcceptsRealDatesOnly) {
    struct Case {
        AdDate date;
        bool valid;
    };
    // The February rows cover the leap year rule: 2000 divides by 400 and has a 29th, 1900 divides
    // by 100 but not 400 and has none, and 1985 is no leap year. The others try a 31st of April,
    // month 13, and zero for month, day and year.
    const Case cases[] = {
        {{1985, 1, 1}, true},   {{2000, 2, 29}, true},  {{2024, 12, 31}, true},
        {{1985, 2, 29}, false}, {{1900, 2, 29}, false}, {{1985, 4, 31}, false},
        {{1985, 13, 1}, false}, {{1985, 0, 10}, false}, {{1985, 6, 0}, false},
        {{0, 1, 1}, false},
    };
    // Set before each row's date and equal to none of them, so a rejected date can be told apart
    // from one that clears the birthday.
    const AdDate earlier{1970, 6, 15};
    for (const Case& c : cases) {
        // Created anew for each row, so the warning count below covers that row alone.
        Log::Capture log;
        const AdRequest r = AdRequest::Builder().setBirthday(earlier).setBirthday(c.date).build();
        const std::string name = std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" +
                                 std::to_string(c.date.day);
        ASSERT_TRUE(r.birthday().has_value()) << name << ": the earlier valid birthday stays at least";
        EXPECT_EQ(*r.birthday(), c.valid ? c.date : earlier)
            << name << (c.valid ? ": a real date replaces the earlier one" : ": an impossible date is ignored");
        EXPECT_EQ(log.count(LogLevel::Warning), c.valid ? 0 : 1)
            << name << ": only an impossible date logs a warning";
    }
}

TEST(AdRequest, BuiltRequestIsASnapshotOfTheBuilder) {
    AdRequest::Builder b;
    b.addKeyword("game").tagForChildDirectedTreatment(true);
    const AdRequest first = b.build();
    b.addKeyword("later").tagForChildDirectedTreatment(false).setGender(Gender::Female);
    const AdRequest second = b.build();

    EXPECT_EQ(first.keywords(), std::vector<std::string>{"game"}) << "later builder calls leave a built request alone";
    // The fallback is the opposite of the expected value, here and for the second request, so an
    // unset tag fails the check instead of passing by accident.
    EXPECT_TRUE(first.childDirectedTreatment().value_or(false)) << "the first request keeps child-directed = true";
    EXPECT_EQ(first.gender(), Gender::Unknown) << "the first request keeps its unset gender";
    EXPECT_EQ(second.keywords(), (std::vector<std::string>{"game", "later"})) << "the builder keeps accumulating";
    EXPECT_FALSE(second.childDirectedTreatment().value_or(true)) << "the later tag wins in the second request";
    EXPECT_EQ(second.gender(), Gender::Female) << "the second request has the gender set later";
}
