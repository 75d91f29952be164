#pragma once
// Names of the stored progress values and the constant ammunition string.
#include <string_view>

class Data {
public:
    /// Stored-settings key of the unlock string (a key, not a file name).
    static constexpr std::string_view _LinkPic = "Pick.txt";
    /// Stored-settings key of the gold total, kept as decimal text (a key, not a file name).
    static constexpr std::string_view _Gold = "Gold.txt";
    /// Starting ammunition per weapon slot, "*"-separated: 14 entries, all 1. Never stored.
    static constexpr std::string_view _LinkAmmo = "1*1*1*1*1*1*1*1*1*1*1*1*1*1";
};
