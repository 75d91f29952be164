// The weapon catalogue: every slot number's meaning in the unlock, picture and weapon-scene tables.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/match/Data.h"
#include "game/match/SavedProgress.h"
#include "game/weapons/WeaponCatalog.h"

namespace {

using W = WeaponCatalog;

// Each slot is checked at its threshold, one below it and far above it, so an opening that comes
// one gold too early or too late is caught.
TEST(WeaponCatalogTest, EachSlotOpensExactlyAtItsThreshold) {
    struct Row {
        int slot;
        std::int32_t openFrom;  // 0: always open
    };
    const Row rows[] = {{0, 0}, {1, 0}, {2, 0}, {3, 3}, {4, 7}, {5, 12}, {6, 18}, {7, 24}, {8, 32}, {9, 45}, {10, 60}, {11, 90}};
    for (const Row& r : rows) {
        EXPECT_TRUE(W::IsOpenForGold(r.slot, r.openFrom)) << "expected slot " << r.slot << " open at " << r.openFrom;
        EXPECT_TRUE(W::IsOpenForGold(r.slot, 100000)) << "expected slot " << r.slot << " open at any higher total";
        if (r.openFrom > 0) {
            EXPECT_FALSE(W::IsOpenForGold(r.slot, r.openFrom - 1))
                << "expected slot " << r.slot << " locked at " << r.openFrom - 1;
        } else {
            // For slots without a threshold there is no amount just below it, so a negative total
            // is used to show that the gold is not looked at.
            EXPECT_TRUE(W::IsOpenForGold(r.slot, -1)) << "expected slot " << r.slot << " open whatever the gold";
        }
    }
    // -1 and 12 are the nearest numbers outside the slots 0 to 11. The check fails if either of
    // them opens, even with plenty of gold.
    EXPECT_FALSE(W::IsOpenForGold(-1, 1000) || W::IsOpenForGold(12, 1000)) << "expected non-slots never open";
}

// Ties the two queries together: the number of open slots must describe exactly which ones are
// open. With 20 gold, slots 0 to 6 are open because slot 6 needs 18 and slot 7 needs 24, so the
// count is 7.
TEST(WeaponCatalogTest, OpenSlotsAlwaysFormAPrefix) {
    // Running to 100 passes the highest threshold, 90, so every change in the count is covered.
    for (std::int32_t gold = 0; gold <= 100; ++gold) {
        const int n = W::OpenSlotsForGold(gold);
        for (int slot = 0; slot < W::SlotCount; ++slot) {
            EXPECT_EQ(W::IsOpenForGold(slot, gold), slot < n)
                << "expected slots 0.." << n - 1 << " open and no other at gold " << gold << ", slot " << slot;
        }
    }
    EXPECT_EQ(W::OpenSlotsForGold(0), 3) << "expected three slots open with no gold";
    EXPECT_EQ(W::OpenSlotsForGold(90), 12) << "expected every slot open from 90 gold";
}

TEST(WeaponCatalogTest, WeaponSceneCoversSlotsThreeToEleven) {
    // The range goes one past the slots at both ends, so -1 and 12 are tested as non-slots along
    // with 0 to 2, which have no entry.
    for (int slot = -1; slot <= W::SlotCount; ++slot) {
        const int entry = W::WeaponSceneEntry(slot);
        if (slot >= 3 && slot <= 11) {
            // Entries are the slots shifted down by 3: slot 3 is entry 0 and slot 11 is entry 8.
            // Mapping back must return the same slot.
            EXPECT_EQ(entry, slot - 3) << "expected slot " << slot << " at weapon-scene entry " << slot - 3;
            EXPECT_EQ(W::WeaponSceneSlot(entry), slot) << "expected entry " << entry << " to map back to its slot";
        } else {
            EXPECT_EQ(entry, -1) << "expected no weapon-scene entry for " << slot;
        }
    }
    EXPECT_EQ(W::WeaponSceneEntryCount, 9) << "expected nine weapon-scene entries";
    // With nine entries the last valid one is 8, so 9 is the first number that must be turned
    // down.
    EXPECT_EQ(W::WeaponSceneSlot(9), -1) << "expected entry 9 to be no entry";
}

TEST(WeaponCatalogTest, EverySlotHasItsOwnPairOfPictures) {
    // A set drops duplicates, so two slots sharing a picture would make it too small. Slot 5, for
    // example, adds pictures 10 and 11.
    std::set<int> used;
    for (int slot = 0; slot < W::SlotCount; ++slot) {
        EXPECT_EQ(W::OpenPicture(slot), 2 * slot) << "expected picture 2i for open slot " << slot;
        EXPECT_EQ(W::LockedPicture(slot), 2 * slot + 1) << "expected picture 2i+1 for locked slot " << slot;
        used.insert(W::OpenPicture(slot));
        used.insert(W::LockedPicture(slot));
    }
    EXPECT_EQ(static_cast<int>(used.size()), W::ButtonPictureCount) << "expected 24 distinct pictures";
    // 24 distinct numbers, none negative, with 23 as the largest leave no gap in the range.
    EXPECT_EQ(*used.rbegin(), W::ButtonPictureCount - 1) << "expected the pictures to fill 0..23";
}

TEST(WeaponCatalogTest, OpponentListsEverySlotOnceInItsOrder) {
    // A copy, so the sort below does not touch the catalogue's own list. The order has to be
    // compared before sorting.
    auto order = W::AiChoiceOrder;
    const auto expected = std::array<int, 12>{11, 2, 8, 0, 5, 6, 9, 1, 3, 4, 7, 10};
    EXPECT_EQ(order, expected) << "expected the opponent's slot order";
    // Once sorted, a list holding each slot exactly once reads 0 to 11. A repeated or absent slot
    // would shift some position away from its index.
    std::sort(order.begin(), order.end());
    for (int i = 0; i < W::SlotCount; ++i) EXPECT_EQ(order[i], i) << "expected every slot listed exactly once";
}

TEST(WeaponCatalogTest, StoredStringsMatchTheSlotCount) {
    EXPECT_EQ(static_cast<int>(SavedProgress::SplitEntries(SavedProgress::DefaultUnlockString).size()), W::SlotCount)
        << "expected one unlock entry per slot";
    // The ammunition string has two entries more than there are slots, so it is checked against
    // its own constant.
    EXPECT_EQ(static_cast<int>(SavedProgress::SplitEntries(Data::_LinkAmmo).size()), W::AmmoEntryCount)
        << "expected 14 ammunition entries";
    EXPECT_EQ(SavedProgress::UnlockStringForGold(0), SavedProgress::DefaultUnlockString)
        << "expected the default unlock string to be that of no gold";
    for (std::int32_t gold = 0; gold <= 100; ++gold) {
        const std::string unlock = SavedProgress::UnlockStringForGold(gold);
        const auto entries = SavedProgress::SplitEntries(unlock);
        // ASSERT rather than EXPECT: the loop below indexes the entries by slot and would read
        // past the end of a shorter list.
        ASSERT_EQ(static_cast<int>(entries.size()), W::SlotCount) << "expected 12 entries at gold " << gold;
        for (int slot = 0; slot < W::SlotCount; ++slot) {
            // An entry of "1" stands for open and any other text for locked. The stored string and
            // the catalogue must change at the same gold, or a saved game would offer different
            // slots than the rules allow.
            EXPECT_EQ(entries[slot] == "1", W::IsOpenForGold(slot, gold))
                << "expected the stored string and the catalogue to agree on slot " << slot << " at gold " << gold;
        }
    }
}

}  // namespace
