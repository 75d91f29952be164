#pragma once
// What each weapon slot number (0-11) means in every table of the game: unlock thresholds, weapon-bar
// pictures, weapon-scene entries, the slots that code treats specially, and the weapon literals.
// Everything else about a slot (what it launches, its damage, which skill it holds) is template data.
#include <array>
#include <cstdint>
#include <string_view>

class WeaponCatalog {
public:
    /// Number of weapon slots; the unlock string has one entry per slot.
    static constexpr int SlotCount = 12;
    /// Entries of the ammunition string; entries SlotCount and above belong to no slot.
    static constexpr int AmmoEntryCount = 14;
    /// Slots 0 to AlwaysOpenSlots-1 are open whatever the gold total.
    static constexpr int AlwaysOpenSlots = 3;

    /// Stored gold total from which slot i is open (0 for the always-open slots).
    static constexpr std::array<std::int32_t, SlotCount> OpenFromGold = {0, 0, 0, 3, 7, 12, 18, 24, 32, 45, 60, 90};

    /// Weapon-bar pictures: two per slot (open, locked).
    static constexpr int ButtonPictureCount = 2 * SlotCount;
    /// First slot that has a weapon-scene entry; entry k stands for slot k + FirstWeaponSceneSlot.
    static constexpr int FirstWeaponSceneSlot = 3;
    /// Entries of the weapon scene's image, picture and lock-overlay lists.
    static constexpr int WeaponSceneEntryCount = SlotCount - FirstWeaponSceneSlot;

    /// Slot whose record the Bomb skill lowers.
    static constexpr int BombSlot = 3;
    /// Slot whose record the Teleport skill lowers.
    static constexpr int TeleportSlot = 9;
    /// Slot the computer opponent needs open to pick a hidden target within its near range.
    static constexpr int AiHiddenNearSlot = 4;
    /// Short-range slot the computer opponent needs open for a weak target when none is visible.
    static constexpr int AiShortRangeHiddenSlot = 7;
    /// Short-range slot the computer opponent needs open for a weak target when some are visible.
    static constexpr int AiShortRangeVisibleSlot = 8;
    /// Slot the computer opponent never chooses on level 3.
    static constexpr int AiLevel3AvoidedSlot = 6;
    /// Order in which the computer opponent lists its open slots before drawing one.
    static constexpr std::array<int, SlotCount> AiChoiceOrder = {11, 2, 8, 0, 5, 6, 9, 1, 3, 4, 7, 10};

    /// Skill types (CallSkillController.type).
    static constexpr std::string_view SkillBomb = "Bomb";
    static constexpr std::string_view SkillHealth = "Health";
    static constexpr std::string_view SkillSwap = "Swap";
    static constexpr std::string_view SkillTeleport = "Teleport";
    /// Tags of live weapon objects and projectiles, cleared whenever a slot is chosen.
    static constexpr std::string_view TagBullet = "Bullet";
    static constexpr std::string_view TagBomb = "Bomb";
    /// Tags of explosion objects, read by the characters' damage and knock-back.
    static constexpr std::string_view TagExplosionBazoo = "Explosion_Bazoo";
    static constexpr std::string_view TagExplosionPoison = "Explosion_Poison";
    static constexpr std::string_view TagExplosion = "Explosion";
    /// Character animation states of held weapons.
    static constexpr std::string_view AnimBazookaIdle = "Bazooka_Idle";
    static constexpr std::string_view AnimHotgunIdle = "Hotgun_Idle";
    /// Tag of the objects the Health skill removes.
    static constexpr std::string_view TagGun = "Gun";
    /// Tag of the swap markers.
    static constexpr std::string_view TagSwap = "Swap";
    /// Tag of the trajectory dots.
    static constexpr std::string_view TagPoint = "Point";

    /// True for 0 to SlotCount-1.
    static constexpr bool IsSlot(int slot) { return slot >= 0 && slot < SlotCount; }

    /// True when `slot` is open for a stored gold total of `gold`; false for a number that is no slot.
    static constexpr bool IsOpenForGold(int slot, std::int32_t gold) {
        return IsSlot(slot) && (slot < AlwaysOpenSlots || gold >= OpenFromGold[slot]);
    }

    /// Number of open slots for a gold total; open slots always form a prefix 0..n-1.
    static constexpr int OpenSlotsForGold(std::int32_t gold) {
        int n = AlwaysOpenSlots;
        while (n < SlotCount && gold >= OpenFromGold[n]) ++n;
        return n;
    }

    /// Weapon-bar picture index showing `slot` open (also put on the chosen-weapon indicator).
    static constexpr int OpenPicture(int slot) { return 2 * slot; }
    /// Weapon-bar picture index showing `slot` locked.
    static constexpr int LockedPicture(int slot) { return 2 * slot + 1; }

    /// Weapon-scene entry of `slot`, or -1 for the slots without one (0-2 and non-slots).
    static constexpr int WeaponSceneEntry(int slot) {
        return IsSlot(slot) && slot >= FirstWeaponSceneSlot ? slot - FirstWeaponSceneSlot : -1;
    }
    /// Slot of weapon-scene entry `entry` (0-8), or -1 for any other number.
    static constexpr int WeaponSceneSlot(int entry) {
        return entry >= 0 && entry < WeaponSceneEntryCount ? entry + FirstWeaponSceneSlot : -1;
    }
};
