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
//
// A stamp rarely cuts anything off, so each component remembers whether its last check found
// exactly one island on the texture as it was, and one pixel of that island. After a change
// confined to a rectangle R, an island that does not reach R grown by one pixel (R+) is untouched
// along with its neighbours, so it can only be the old island. When the old island reached R+ (a
// solid pixel in the ring of R+ around R, or the remembered pixel inside R), every island now holds
// a solid pixel of R+, and labelling a window around R+ (grown while the pieces run out of it,
// within a budget) that joins them all proves that one island is left; when it did not, it is
// untouched and R+ must hold nothing solid. Anything less certain falls back to the whole-texture
// detection, which then decides the groups. The labelling borrows the whole detection's workspace.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/core/Quarn_Rect.h"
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

    /// Whole-texture detections run so far by any splittable (DetectIslands calls that examined a
    /// texture); reset by ResetStatics.
    static inline std::int64_t WholeChecks = 0;

    /// UpdateSplit unless a split is running or this component is not enabled and active (a change
    /// of unknown extent: always the whole check).
    void OnAlphaTexModified();
    /// "OnAlphaTexModified" receiver: the pixels inside rect (inclusive) changed. UpdateSplit(rect)
    /// unless a split is running or this component is not enabled and active.
    void OnAlphaTexModified(const Quarn_Rect& rect);
    /// "OnAlphaTexReplaced" receiver: forgets what the last check found; starts no split.
    void OnAlphaTexReplaced();
    /// Finds the islands of the destructible's alpha texture and splits the object when there are
    /// two or more (or none, which destroys it). Always examines the whole texture.
    void UpdateSplit();
    /// UpdateSplit after a change confined to rect: the same outcome, without the whole-texture
    /// pass when KnownIslandCount(rect) can tell.
    void UpdateSplit(const Quarn_Rect& rect);
    /// The whole-texture check now, splitting nothing: a single island is remembered, so that the
    /// next change confined to a rectangle is checked around it only (a level checks its terrain
    /// while it loads, and its first crater then costs no whole pass). Two or more islands, or
    /// none, are left for the next change to split. True when one island was found; false also
    /// while a split is running or this component is not enabled and active. Also the
    /// "CheckIslands" receiver.
    bool CheckIslands();
    /// UpdateSplit up to the builder's end: opens a split run on the destructible and fills one
    /// group per island into Quarn_SplitBuilder::Groups. False (nothing opened) without a
    /// destructible. The caller ends or abandons the run.
    bool DetectIslands();
    /// Island count (0 or 1) of the destructible's texture after a change confined to rect, when it
    /// follows from this component's last check without a whole pass (after 1 the remembered state
    /// describes the texture as it is now). -1, with the state forgotten, when only the whole check
    /// can tell: nothing remembered, another texture or threshold, rect empty or off the texture,
    /// two or more islands, or the labelling budget spent.
    std::int32_t KnownIslandCount(const Quarn_Rect& rect);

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

    /// Releases the static workspace, clears BusySplitting and WholeChecks (tests, shutdown).
    static void ResetStatics();

protected:
    /// Changes made while this component is off are not seen: forgets the last check.
    void OnDisabled() override;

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

    /// Inclusive pixel box.
    struct Box {
        std::int32_t X0;
        std::int32_t X1;
        std::int32_t Y0;
        std::int32_t Y1;
    };
    /// The image KnownIslandCount examines and the solid test it applies.
    struct View {
        const std::uint8_t* Alpha;
        std::int32_t Stride;
        std::int32_t Width;
        std::int32_t Height;
        std::int32_t ThresholdByte;
    };
    /// Per run of a labelled window: whether the piece rooted there touches a solid pixel outside.
    static inline std::vector<std::uint8_t> rootOpen;

    /// Cuts every row into runs and joins runs that touch a run of the row below.
    static void FindRuns();
    /// Root of run r's island, halving the path on the way.
    static std::int32_t FindRoot(std::int32_t r);
    /// Classifies window win of view into the workspace's bits as an image of its own: width,
    /// height and total become the window's.
    static void ClassifyWindow(const View& view, const Box& win);
    /// 1 when the solid pixels of plus (at least one) lie on one 4-connected island, -1 when they
    /// do not or when windows of more than budget pixels in all would be needed to tell. Labels a
    /// window that starts at plus, already classified, and doubles while every piece holding
    /// pixels of plus runs out of it.
    static std::int32_t JoinsAll(const View& view, const Box& plus, std::int64_t budget);

    /// Remembers that tex holds one island, which holds the pixel witnessIndex.
    void Remember(engine::Texture* tex, std::int32_t witnessIndex);
    /// Drops what the last check found: the next check examines the whole texture.
    void Forget();
    /// DetectIslands, then the builder's end when there are not exactly one group.
    void RunWholeSplit();
    /// The builder's end of a split run: discards tiny groups and makes the pieces (or destroys
    /// the object when none is left).
    void EndRun();

    /// The destructible of the same scene object, found on first use.
    engine::Ref<Quarn_Destructible> destructible;

    // What the last check found, for the texture it examined (working state, not copied to clones).
    /// The last check found exactly one island on knownTex, and nothing has changed it unseen.
    bool knownSingle = false;
    engine::Ref<engine::Texture> knownTex;
    const std::uint8_t* knownBytes = nullptr;
    std::int32_t knownWidth = 0;
    std::int32_t knownHeight = 0;
    std::int32_t knownStride = 0;
    std::int32_t knownThresholdByte = 256;
    /// Index x + y × width of a solid pixel of the one island; -1 when none.
    std::int32_t witness = -1;
};
