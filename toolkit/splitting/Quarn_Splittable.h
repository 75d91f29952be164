#pragma once
// Island detection: after every stamp ("OnAlphaTexModified") the alpha texture of the destructible
// on the same scene object is classified against Threshold, its solid pixels are gathered into
// 4-connected groups (islands), and the groups go to the split builder, which discards tiny ones,
// orders them and turns every group but the first into a clone of the object.
//
// Groups come out as a 4-connected flood fill from each island's first pixel finds them: in
// row-major order of that first pixel (bottom row first), with the same pixels, alphas, counts and
// bounding boxes. They are computed by run-based labelling instead of a per-pixel fill: the
// classification packs one bit per pixel, each row is cut into runs of solid pixels, runs that
// share a column with a run of the row below are joined (union-find), and each group then receives
// its runs' pixels in row-major order, copied a run at a time. All working state is a static
// workspace reused from split to split.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/splitting/Quarn_SplitOrder.h"

namespace engine {
class Texture;
template <class T>
class TypeBuilder;
}  // namespace engine

class Quarn_Destructible;
class Quarn_SplitGroup;

class Quarn_Splittable : public engine::Component {
public:
    /// A pixel is solid when its alpha (0..1) is at least this. Default 0.5.
    float Threshold = 0.5f;
    /// Groups with fewer pixels are discarded when a split happens. Default 20.
    std::int32_t MinPixels = 20;
    /// Which group stays on the existing object. Default Quarn_SplitOrder::Default.
    Quarn_SplitOrder SplitOrder = Quarn_SplitOrder::Default;

    /// A split is running somewhere; every splittable ignores changes meanwhile.
    static inline bool BusySplitting = false;

    static void describe(engine::TypeBuilder<Quarn_Splittable>& t);

    /// "OnAlphaTexModified" receiver: UpdateSplit unless a split is running or this component is
    /// not enabled and active.
    void OnAlphaTexModified();
    /// Finds the islands of the destructible's alpha texture and splits the object when there are
    /// two or more (or none, which destroys it).
    void UpdateSplit();
    /// UpdateSplit up to the builder's end: opens a split run on the destructible and fills one
    /// group per island into Quarn_SplitBuilder::Groups. False (nothing opened) without a
    /// destructible. The caller ends or abandons the run.
    bool DetectIslands();

    // ---- detection on plain bytes (also used by UpdateSplit) ----------------------------------

    /// Supplies the next group to fill; nullptr skips the island.
    using GroupSource = std::function<Quarn_SplitGroup*()>;

    /// Classifies then fills: one group per 4-connected island of solid pixels of the width × height
    /// image whose pixel (x, y) has its alpha byte at alpha[(x + y × width) × pixelStride], solid
    /// when byte / 255 is at least threshold. Groups are requested in row-major order of their
    /// first pixels and list their pixels (index x + y × width) in row-major order. Nothing for
    /// absent data or an empty size.
    static void FindGroups(const std::uint8_t* alpha, std::int32_t pixelStride, std::int32_t width,
                           std::int32_t height, float threshold, const GroupSource& createGroup);
    /// The classification pass alone: fills the workspace's solid bits. Returns false (and leaves
    /// the workspace empty) for absent data, an empty size or one too large to index.
    static bool Classify(const std::uint8_t* alpha, std::int32_t pixelStride, std::int32_t width,
                         std::int32_t height, float threshold);
    /// The labelling pass over the bits left by Classify, filling groups from the same alpha.
    static void FillGroups(const std::uint8_t* alpha, std::int32_t pixelStride, const GroupSource& createGroup);
    /// Smallest alpha byte b with b / 255 ≥ threshold (as the texture reads it); 256 when none.
    static std::int32_t ThresholdByte(float threshold);

    /// Releases the static workspace and clears BusySplitting (tests, shutdown).
    static void ResetStatics();

private:
    /// A horizontal run of solid pixels [X0, X1) in row Y.
    struct Run {
        std::int32_t X0;
        std::int32_t X1;
        std::int32_t Y;
    };
    /// Bounds and size of one island while labelling.
    struct Island {
        std::int32_t Count;
        std::int32_t XMin;
        std::int32_t XMax;
        std::int32_t YMin;
        std::int32_t YMax;
        std::int32_t Cursor;  ///< next write position in its group's lists
        Quarn_SplitGroup* Group;
    };

    /// One bit per pixel, set when solid: row y occupies words [y × rowWords, (y + 1) × rowWords),
    /// pixel x is bit x mod 64 of word x / 64; bits past the width are 0.
    static inline std::vector<std::uint64_t> cells;
    static inline std::int32_t rowWords = 0;
    /// Runs of the image in row-major order, their union-find parents (the root of an island is
    /// its first run) and the island index of each run.
    static inline std::vector<Run> runs;
    static inline std::vector<std::int32_t> parents;
    static inline std::vector<std::int32_t> islandOfRun;
    static inline std::vector<Island> islands;
    /// Texture being examined during UpdateSplit.
    static inline engine::Ref<engine::Texture> alphaTex;
    /// Size of the image being examined and width × height.
    static inline std::int32_t width = 0;
    static inline std::int32_t height = 0;
    static inline std::int32_t total = 0;
    /// Group being filled.
    static inline Quarn_SplitGroup* splitGroup = nullptr;
    /// Alpha of the pixels of an unreadable texture (all 0, as its per-pixel reads give).
    static inline std::vector<std::uint8_t> clearAlpha;

    /// Cuts every row into runs and joins runs that touch a run of the row below.
    static void FindRuns();
    /// Root of run r's island, halving the path on the way.
    static std::int32_t FindRoot(std::int32_t r);

    /// The destructible of the same scene object, found on first use.
    engine::Ref<Quarn_Destructible> destructible;
};
