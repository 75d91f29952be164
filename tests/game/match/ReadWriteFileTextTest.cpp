// The string storage operations used for all progress.
#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "engine/data/StoredSettings.h"
#include "game/match/ReadWriteFileText.h"

namespace {

using ReadWriteFileTextTest = ProgressFixture;

TEST_F(ReadWriteFileTextTest, SavedStringIsOnDiskAtOnce) {
    ReadWriteFileText::SaveStringToSettings("Pick.txt", "1*1*1*1*0*0*0*0*0*0*0*0");
    // No explicit save: a new run must still see the value.
    restart();
    EXPECT_EQ(ReadWriteFileText::GetStringFromSettings("Pick.txt"), "1*1*1*1*0*0*0*0*0*0*0*0")
        << "expected the string written to disk by the save operation itself";
}

TEST_F(ReadWriteFileTextTest, AbsentOrOtherKindReadsEmpty) {
    EXPECT_EQ(ReadWriteFileText::GetStringFromSettings("Gold.txt"), "") << "expected an absent key to read empty";
    engine::StoredSettings::setInt("pref_sound", 1);
    EXPECT_EQ(ReadWriteFileText::GetStringFromSettings("pref_sound"), "")
        << "expected an integer value not to read as a string";
}

}  // namespace
