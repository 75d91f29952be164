/*
 * Runs a split from pixel groups to finished pieces. BeginSplitting records the target and its
 * texture size, which the groups need to compute pixel indices, so it has to come before any pixel
 * is added. EndSplitting sorts the groups, clones the object for all but the first and passes each
 * piece to Split, which crops the alpha and sends the message. Groups are drawn from a pool and
 * return to it at the end of the run.
 */
#include "toolkit/splitting/Quarn_SplitBuilder.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "toolkit/core/Quarn_ClassPool.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_DestructibleSprite.h"
#include "toolkit/core/Quarn_Helper.h"

namespace {

using GroupPool = Quarn_ClassPool<Quarn_SplitGroup>;

void ResetGroup(Quarn_SplitGroup& group) { group.AddToPool(); }

}  // namespace

void Quarn_SplitBuilder::RecycleGroups() {
    GroupPool::Add(&Groups, ResetGroup, true);
}

void Quarn_SplitBuilder::BeginSplitting(Quarn_Destructible* newDestructible) {
    if (newDestructible == nullptr) return;
    // Leftover groups hold indices based on the earlier texture's width, so they must go before a
    // new width is set.
    RecycleGroups();
    destructible = newDestructible;
    engine::Texture* tex = newDestructible->AlphaTex();
    AlphaTex = tex;
    AlphaTexWidth = tex != nullptr ? tex->width() : 0;
    AlphaTexHeight = tex != nullptr ? tex->height() : 0;
}

Quarn_SplitGroup* Quarn_SplitBuilder::CreateGroup() {
    if (!destructible) return nullptr;
    std::unique_ptr<Quarn_SplitGroup> group = GroupPool::Pop();
    if (!group) group = std::make_unique<Quarn_SplitGroup>();
    // The vector holds pointers, so the returned address stays valid while more groups are
    // appended; it must not be kept past the end of the run.
    Groups.push_back(std::move(group));
    return Groups.back().get();
}

void Quarn_SplitBuilder::DiscardTinyBits(std::int32_t minPixels) {
    // Walking backwards keeps the indices still to be visited unchanged by the erase. Empty slots
    // are dropped as well.
    for (int i = static_cast<int>(Groups.size()) - 1; i >= 0; --i) {
        if (Groups[i] && Groups[i]->Count >= minPixels) continue;
        GroupPool::Add(std::move(Groups[i]), ResetGroup);
        Groups.erase(Groups.begin() + i);
    }
}

void Quarn_SplitBuilder::EndSplitting(Quarn_SplitOrder order, bool blur) {
    if (Quarn_Destructible* source = destructible.get()) {
        // No group left means no pixels survive, so the whole scene object goes.
        if (Groups.empty()) {
            Quarn_Helper::Destroy(&source->object());
        } else {
            // Ties keep their creation order.
            if (order == Quarn_SplitOrder::KeepLargest) {
                std::stable_sort(Groups.begin(), Groups.end(),
                                 [](const auto& a, const auto& b) { return a->Count > b->Count; });
            } else if (order == Quarn_SplitOrder::KeepSmallest) {
                std::stable_sort(Groups.begin(), Groups.end(),
                                 [](const auto& a, const auto& b) { return a->Count < b->Count; });
            }
            // Filled after sorting, so that splitData.Index addresses the receiving piece's own
            // entry in the counts.
            splitData.SolidPixelCounts.clear();
            for (const auto& group : Groups) splitData.SolidPixelCounts.push_back(group->Count);

            // The existing object goes last, so that every clone is copied from it as it was
            // before the split.
            for (int index = static_cast<int>(Groups.size()) - 1; index >= 0; --index) {
                source = destructible.get();
                if (source == nullptr) break;  // a receiver destroyed it
                splitData.Index = index;
                splitData.IsClone = index > 0;
                Quarn_Destructible* target = source;
                if (index > 0) {
                    // Detached while cloning: the clone gets its own data from Split.
                    std::vector<std::uint8_t> detached = std::move(source->AlphaData());
                    source->SetAlphaData({});
                    engine::SceneObject& object = source->object();
                    engine::SceneObject* clone = Quarn_Helper::CloneSceneObject(&object, object.parent(), false);
                    // Restored before the clone is checked, so the source keeps its data even when
                    // cloning fails.
                    source->SetAlphaData(std::move(detached));
                    target = clone != nullptr ? clone->getComponent<Quarn_Destructible>() : nullptr;
                    if (target == nullptr) {
                        engine::Log::error("Quarn_SplitBuilder: the clone of '" + object.name() +
                                           "' has no Quarn_Destructible");
                        // Only this group's piece is lost; the remaining groups are still
                        // processed.
                        continue;
                    }
                }
                Split(target, Groups[index].get(), blur);
            }
        }
        destructible.reset();
    }
    // Also reached when no run is open, which clears groups left behind by one.
    RecycleGroups();
}

void Quarn_SplitBuilder::Split(Quarn_Destructible* target, Quarn_SplitGroup* group, bool blur) {
    if (target == nullptr || group == nullptr) return;
    std::int32_t xMin = group->XMin;
    std::int32_t yMin = group->YMin;
    // The box is inclusive: XMin 3 and XMax 7 make a width of 5.
    std::int32_t w = group->XMax - group->XMin + 1;
    std::int32_t h = group->YMax - group->YMin + 1;
    // An empty group's box is stale: its piece becomes one transparent pixel at the data's origin.
    if (group->Count < 1 || w < 1 || h < 1) {
        xMin = yMin = 0;
        w = h = 1;
    }
    // Zero filling leaves the pixels of the box that belong to other groups, or to none,
    // transparent.
    cropData.assign(static_cast<std::size_t>(w) * h, 0);
    const std::int32_t texWidth = AlphaTexWidth;
    if (group->Count > 0 && texWidth > 0) {
        const int n = std::min({group->Count, static_cast<std::int32_t>(group->Indices.size()),
                                static_cast<std::int32_t>(group->Alphas.size())});
        const std::int32_t* indices = group->Indices.data();
        const std::uint8_t* alphas = group->Alphas.data();
        // Walking from the last pixel to the first, consecutive indices on one row are copied
        // as one run (flood-fill groups consist of such runs); a run holds no pixel twice.
        for (int k = n - 1; k >= 0;) {
            // With a texture width of 10, the indices 23, 24, 25 are read from 25: row 2, xLast 5,
            // length 3. The bound on xLast ends a run at column 0, so 20 never joins 19 from the
            // row below.
            const std::int32_t last = indices[k];
            const std::int32_t y = last / texWidth;
            const std::int32_t xLast = last - y * texWidth;
            int length = 1;
            while (length <= k && length <= xLast && indices[k - length] == last - length) ++length;
            const int first = k - length + 1;
            k -= length;

            const std::int32_t cy = y - yMin;
            if (last < 0 || cy < 0 || cy >= h) continue;
            const std::int32_t x0 = std::max(xLast - length + 1 - xMin, 0);
            const std::int32_t x1 = std::min(xLast - xMin, w - 1);
            if (x0 > x1) continue;
            // The source offset skips pixels clipped off at the left of the box. Where a pixel was
            // added twice in separate runs, the earlier one is copied last and its alpha wins.
            std::memcpy(cropData.data() + static_cast<std::size_t>(cy) * w + x0,
                        alphas + first + (x0 - (xLast - length + 1 - xMin)), static_cast<std::size_t>(x1 - x0 + 1));
        }
    }
    target->SubsetAlphaWith(cropData, w, h, xMin, yMin);

    if (blur) {
        // EndSplitting handles the original object last, so its doubled sharpness is not copied
        // into the clones.
        if (auto* sprite = dynamic_cast<Quarn_DestructibleSprite*>(target)) sprite->Sharpness *= 2.0f;
        target->BlurAlphaTex();
    }
    // Sent once the new alpha is in place. The message points at the shared record, whose Index
    // and IsClone EndSplitting set just before this call.
    Quarn_Helper::SendToHierarchy(&target->object(), "OnDestructibleSplit", engine::MessageArg(&splitData));
}

void Quarn_SplitBuilder::ResetStatics(bool clearPool) {
    RecycleGroups();
    destructible.reset();
    AlphaTex.reset();
    AlphaTexWidth = AlphaTexHeight = 0;
    splitData = Quarn_SplitData{};
    // Swapping with a temporary releases the buffer's memory, which clear() would keep.
    std::vector<std::uint8_t>().swap(cropData);
    if (clearPool) GroupPool::Clear();
}
