#pragma once
// Fixture for tests that touch stored progress: a fresh settings file in a temporary directory and
// the match choices back at their process-start values before and after each test.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/data/StoredSettings.h"
#include "game/match/Setting.h"

class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "vantor-progress-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr) << "expected a temporary directory";
        dir_ = templ;
        file_ = dir_ / "settings.json";
        engine::StoredSettings::open(file_.string());
        Setting::Reset();
    }

    void TearDown() override {
        Setting::Reset();
        engine::StoredSettings::open((dir_ / "none" / "settings.json").string());
        engine::StoredSettings::deleteAll();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    /// Reads the file back as the next run of the game would.
    void restart() {
        engine::StoredSettings::open(file_.string());
        Setting::Reset();
    }

    std::filesystem::path dir_;
    std::filesystem::path file_;
};
