// Shared test entry point: quiet info lines on stderr unless VANTOR_TEST_VERBOSE is set.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    if (!std::getenv("VANTOR_TEST_VERBOSE")) engine::Log::setStderrLevel(engine::LogLevel::Warning);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
