#pragma once
// The match choices that the menu scenes hand to the match scene. Kept in memory for the life of the
// process (never stored by themselves); all 0 at process start.
#include <cstdint>

#include "engine/core/Component.h"

/// A component without behaviour of its own: scenes may carry it; only its static fields matter.
class Setting : public engine::Component {
public:
    /// Index of the chosen map in the match controller's map list; 0 is the first map.
    static std::int32_t IndexMap;
    /// Characters per team.
    static std::int32_t NumberPlayer;
    /// Match mode: 0 one person against the computer opponent, 1 two people on one device.
    static std::int32_t TypeGame;
    /// Level chosen in the level scene.
    static std::int32_t Level;
    /// The player's gold total, mirror of the stored value (see SavedProgress::LoadGold).
    static std::int32_t Gold;

    /// Sets every field back to 0, as at process start (for tests and a fresh start).
    static void Reset();
};
