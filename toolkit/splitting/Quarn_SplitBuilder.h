#pragma once
// Turns a list of pixel groups into separate destructible objects. A producer (island detection,
// fracturing) opens a split run for one destructible with BeginSplitting, fills groups from
// CreateGroup, may drop small ones with DiscardTinyBits and closes with EndSplitting: the groups
// are ordered, the scene object is cloned once for every group but the first (last group first,
// with the alpha data detached so no clone copies it), every piece receives the alpha of its group
// cropped to the group's bounding box, and each is told with "OnDestructibleSplit".
//
// Static state, frame thread only; a split run is not re-entrant.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "toolkit/core/Quarn_SplitData.h"
#include "toolkit/splitting/Quarn_SplitGroup.h"
#include "toolkit/splitting/Quarn_SplitOrder.h"

namespace engine {
class Texture;
}

class Quarn_Destructible;

class Quarn_SplitBuilder {
public:
    Quarn_SplitBuilder() = delete;

    /// Groups of the current split run, in creation order until EndSplitting sorts them. Owned here
    /// until they go back to the group pool.
    static inline std::vector<std::unique_ptr<Quarn_SplitGroup>> Groups;
    /// Alpha texture of the object being split (read by Quarn_SplitGroup::AddPixel).
    static inline engine::Ref<engine::Texture> AlphaTex;
    /// Its size; a group's pixel index is x + y × AlphaTexWidth.
    static inline std::int32_t AlphaTexWidth = 0;
    static inline std::int32_t AlphaTexHeight = 0;

    /// Opens a split run for newDestructible (absent → nothing), recycling the groups left over.
    static void BeginSplitting(Quarn_Destructible* newDestructible);
    /// A new empty group appended to Groups; nullptr outside a split run. Owned by Groups.
    static Quarn_SplitGroup* CreateGroup();
    /// Returns every group with fewer than minPixels pixels to the pool.
    static void DiscardTinyBits(std::int32_t minPixels);
    /// Orders the groups, makes the pieces (or destroys the object when no group is left) and
    /// closes the run; outside a run it only recycles the groups.
    static void EndSplitting(Quarn_SplitOrder order, bool blur);
    /// Gives destructible the alpha of group cropped to its bounding box (blurred when blur) and
    /// sends "OnDestructibleSplit" to its scene object and all descendants.
    static void Split(Quarn_Destructible* destructible, Quarn_SplitGroup* group, bool blur);

    /// Ends any run and recycles its groups; with clearPool the group pool is emptied too (tests).
    static void ResetStatics(bool clearPool = true);

private:
    static void RecycleGroups();

    /// The object being split; empty outside a split run.
    static inline engine::Ref<Quarn_Destructible> destructible;
    /// The one record sent with every "OnDestructibleSplit"; receivers read it during delivery.
    static inline Quarn_SplitData splitData;
    /// Crop workspace reused by Split.
    static inline std::vector<std::uint8_t> cropData;
};
