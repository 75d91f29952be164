#pragma once
// One team's record for one weapon slot in the current match. Owned by the array that holds it
// (the match controller's listStateGunPlayer / listStateGunEnemy); code changes it in place there.
#include <cstdint>

class Gun {
public:
    /// All fields zero / locked.
    Gun() = default;
    Gun(std::int32_t index, std::int32_t ammo, bool state) : Index(index), Ammo(ammo), State(state) {}

    /// Weapon slot 0-11 that the record describes.
    std::int32_t Index = 0;
    /// Remaining ammunition this match; skills lower it, it may go below 0 and nothing reads it.
    std::int32_t Ammo = 0;
    /// True when the slot is open for the record's team.
    bool State = false;
};
