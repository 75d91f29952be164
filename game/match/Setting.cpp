/*
 * Defines the process-wide match choices, which start at 0 and return to 0 through Reset.
 */
#include "game/match/Setting.h"

std::int32_t Setting::IndexMap = 0;
std::int32_t Setting::NumberPlayer = 0;
std::int32_t Setting::TypeGame = 0;
std::int32_t Setting::Level = 0;
std::int32_t Setting::Gold = 0;

void Setting::Reset() {
    IndexMap = 0;
    NumberPlayer = 0;
    TypeGame = 0;
    Level = 0;
    Gold = 0;
}
