#include "toolkit/splitting/Quarn_Splittable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/splitting/Quarn_SplitBuilder.h"
#include "toolkit/splitting/Quarn_SplitGroup.h"

namespace {

constexpr std::int32_t BitsPerWord = 64;
// The windows that KnownIslandCount labels may add up to this share of the texture's area (each
// pixel of a window costs about what the whole pass spends on it before it fills groups) ...
constexpr std::int64_t WindowShare = 2;
// ... or to this many pixels on small textures, where the whole pass is cheap anyway.
constexpr std::int64_t MinWindowBudget = 1 << 16;

#if defined(__SSE2__)
// Bit k of the result is set when p[k] >= limit, for 64 bytes (max(v, limit) == v ⇔ v ≥ limit).
std::uint64_t SolidBits64(const std::uint8_t* p, __m128i limit) {
    auto bits16 = [limit](const std::uint8_t* q) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, limit), v))));
    };
    return bits16(p) | bits16(p + 16) << 16 | bits16(p + 32) << 32 | bits16(p + 48) << 48;
}
#endif

// Solid bits of one row of n pixels (alpha bytes pixelStride apart) into words.
void ClassifyRow(const std::uint8_t* src, std::int32_t pixelStride, std::int32_t n, std::int32_t t,
                 std::uint64_t* words) {
#if defined(__SSE2__)
    if (pixelStride == 1) {
        const __m128i limit = _mm_set1_epi8(static_cast<char>(t));
        const std::int32_t fullWords = n / BitsPerWord;
        const std::int32_t rest = n % BitsPerWord;
        for (std::int32_t w = 0; w < fullWords; ++w) words[w] = SolidBits64(src + w * BitsPerWord, limit);
        if (rest > 0) {
            alignas(16) std::uint8_t last[BitsPerWord] = {};
            std::memcpy(last, src + fullWords * BitsPerWord, static_cast<std::size_t>(rest));
            words[fullWords] = SolidBits64(last, limit) & ((std::uint64_t{1} << rest) - 1);
        }
        return;
    }
#endif
    for (std::int32_t w = 0; w * BitsPerWord < n; ++w) {
        const std::int32_t count = std::min(BitsPerWord, n - w * BitsPerWord);
        const std::uint8_t* p = src + static_cast<std::size_t>(w) * BitsPerWord * pixelStride;
        std::uint64_t bits = 0;
        for (std::int32_t k = 0; k < count; ++k)
            bits |= static_cast<std::uint64_t>(p[static_cast<std::size_t>(k) * pixelStride] >= t) << k;
        words[w] = bits;
    }
}

// First set bit at or after x in a row of n pixels; n when none.
std::int32_t NextSolid(const std::uint64_t* row, std::int32_t words, std::int32_t x, std::int32_t n) {
    std::int32_t w = x / BitsPerWord;
    if (w >= words) return n;
    std::uint64_t bits = row[w] & (~std::uint64_t{0} << (x % BitsPerWord));
    while (bits == 0) {
        if (++w >= words) return n;
        bits = row[w];
    }
    return w * BitsPerWord + std::countr_zero(bits);
}

// Set bits of a row at columns [x0, x1).
std::int32_t CountBits(const std::uint64_t* row, std::int32_t x0, std::int32_t x1) {
    std::int32_t count = 0;
    for (std::int32_t w = x0 / BitsPerWord; w * BitsPerWord < x1; ++w) {
        std::uint64_t bits = row[w];
        if (w == x0 / BitsPerWord) bits &= ~std::uint64_t{0} << (x0 % BitsPerWord);
        if ((w + 1) * BitsPerWord > x1) bits &= ~(~std::uint64_t{0} << (x1 % BitsPerWord));
        count += std::popcount(bits);
    }
    return count;
}

// First clear bit at or after x; n when the run reaches the end of the row.
std::int32_t NextClear(const std::uint64_t* row, std::int32_t words, std::int32_t x, std::int32_t n) {
    std::int32_t w = x / BitsPerWord;
    std::uint64_t bits = ~row[w] & (~std::uint64_t{0} << (x % BitsPerWord));
    while (bits == 0) {
        if (++w >= words) return n;
        bits = ~row[w];
    }
    return std::min(n, w * BitsPerWord + std::countr_zero(bits));
}

// Ends the busy flag however UpdateSplit leaves.
struct BusyScope {
    BusyScope() { Quarn_Splittable::BusySplitting = true; }
    ~BusyScope() { Quarn_Splittable::BusySplitting = false; }
};

}  // namespace

void Quarn_Splittable::describe(engine::TypeBuilder<Quarn_Splittable>& t) {
    t.field("Threshold", &Quarn_Splittable::Threshold);
    t.field("MinPixels", &Quarn_Splittable::MinPixels);
    t.field("SplitOrder", &Quarn_Splittable::SplitOrder);
    t.receiver("OnAlphaTexModified",
               static_cast<void (Quarn_Splittable::*)(const Quarn_Rect&)>(&Quarn_Splittable::OnAlphaTexModified));
    t.receiver("OnAlphaTexReplaced", &Quarn_Splittable::OnAlphaTexReplaced);
    t.receiver("CheckIslands", &Quarn_Splittable::CheckIslands);
}

void Quarn_Splittable::OnAlphaTexModified() {
    if (BusySplitting || !Quarn_Helper::Enabled(this)) {
        Forget();
        return;
    }
    UpdateSplit();
}

void Quarn_Splittable::OnAlphaTexModified(const Quarn_Rect& rect) {
    // A change that is not examined would make the remembered count wrong for the next one.
    if (BusySplitting || !Quarn_Helper::Enabled(this)) {
        Forget();
        return;
    }
    UpdateSplit(rect);
}

void Quarn_Splittable::OnAlphaTexReplaced() { Forget(); }

void Quarn_Splittable::OnDisabled() { Forget(); }

void Quarn_Splittable::UpdateSplit() {
    BusyScope busy;
    RunWholeSplit();
}

void Quarn_Splittable::UpdateSplit(const Quarn_Rect& rect) {
    BusyScope busy;
    const std::int32_t known = KnownIslandCount(rect);
    if (known == 1) return;
    if (known == 0) {
        // What the whole check does when it finds no group: the builder destroys the object.
        Quarn_SplitBuilder::BeginSplitting(destructible.get());
        EndRun();
        return;
    }
    RunWholeSplit();
}

bool Quarn_Splittable::CheckIslands() {
    if (BusySplitting || !Quarn_Helper::Enabled(this)) return false;
    BusyScope busy;
    // The run the detection opens is left open, as a single island leaves it: the next split run
    // recycles its groups.
    return DetectIslands() && knownSingle;
}

void Quarn_Splittable::RunWholeSplit() {
    if (!DetectIslands()) return;
    // A single island leaves the object untouched; its group is recycled by the next split run.
    if (Quarn_SplitBuilder::Groups.size() == 1) return;
    EndRun();
}

void Quarn_Splittable::EndRun() {
    Quarn_SplitBuilder::DiscardTinyBits(MinPixels);
    Quarn_SplitBuilder::EndSplitting(SplitOrder, false);
}

bool Quarn_Splittable::DetectIslands() {
    Forget();
    if (!destructible) destructible = getComponent<Quarn_Destructible>();
    Quarn_Destructible* target = destructible.get();
    if (target == nullptr) return false;

    engine::Texture* tex = target->AlphaTex();
    alphaTex = tex;
    Quarn_SplitBuilder::BeginSplitting(target);
    if (tex == nullptr || tex->width() <= 0 || tex->height() <= 0) return true;

    std::int32_t stride = tex->bytesPerPixel();
    const std::uint8_t* alpha = tex->bytes().data() + (stride == 4 ? 3 : 0);
    const bool readable = tex->readable();
    if (!readable) {
        // Unreadable textures read as clear pixels.
        clearAlpha.assign(static_cast<std::size_t>(tex->width()) * tex->height(), 0);
        alpha = clearAlpha.data();
        stride = 1;
    }
    ++WholeChecks;
    FindGroups(alpha, stride, tex->width(), tex->height(), Threshold, &Quarn_SplitBuilder::CreateGroup);

    const auto& groups = Quarn_SplitBuilder::Groups;
    if (readable && total == tex->width() * tex->height() && groups.size() == 1 && groups[0] &&
        !groups[0]->Indices.empty())
        Remember(tex, groups[0]->Indices[0]);
    return true;
}

void Quarn_Splittable::Remember(engine::Texture* tex, std::int32_t witnessIndex) {
    knownSingle = true;
    knownTex = tex;
    knownBytes = tex->bytes().data();
    knownWidth = tex->width();
    knownHeight = tex->height();
    knownStride = tex->bytesPerPixel();
    knownThresholdByte = ThresholdByte(Threshold);
    witness = witnessIndex;
}

void Quarn_Splittable::Forget() {
    knownSingle = false;
    knownTex.reset();
    knownBytes = nullptr;
    witness = -1;
}

std::int32_t Quarn_Splittable::KnownIslandCount(const Quarn_Rect& rect) {
    if (!knownSingle) return -1;
    // From here on the remembered state holds only when it is renewed below.
    engine::Texture* const knownTexture = knownTex.get();
    const std::uint8_t* const bytes = knownBytes;
    const std::int32_t w = knownWidth;
    const std::int32_t h = knownHeight;
    const std::int32_t stride = knownStride;
    const std::int32_t t = knownThresholdByte;
    const std::int32_t oldWitness = witness;
    Forget();

    if (!destructible) destructible = getComponent<Quarn_Destructible>();
    Quarn_Destructible* target = destructible.get();
    if (target == nullptr || knownTexture == nullptr) return -1;
    // AlphaTex() rebuilds the texture of data replaced meanwhile, so such a texture never matches.
    engine::Texture* tex = target->AlphaTex();
    if (tex != knownTexture || tex->width() != w || tex->height() != h || tex->bytesPerPixel() != stride ||
        tex->bytes().data() != bytes || !tex->readable() || ThresholdByte(Threshold) != t)
        return -1;
    if (rect.XMin > rect.XMax || rect.YMin > rect.YMax) return -1;
    const Box r{std::max(rect.XMin, 0), std::min(rect.XMax, w - 1), std::max(rect.YMin, 0), std::min(rect.YMax, h - 1)};
    if (r.X0 > r.X1 || r.Y0 > r.Y1) return -1;
    const Box plus{std::max(r.X0 - 1, 0), std::min(r.X1 + 1, w - 1), std::max(r.Y0 - 1, 0), std::min(r.Y1 + 1, h - 1)};

    // Solid pixels of R+, and of its ring outside R (which the change did not touch).
    const View view{bytes + (stride == 4 ? 3 : 0), stride, w, h, t};
    ClassifyWindow(view, plus);
    std::int32_t plusSolid = 0;
    std::int32_t insideSolid = 0;
    std::int32_t firstSolid = -1;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint64_t* row = cells.data() + static_cast<std::size_t>(y) * rowWords;
        const std::int32_t rowSolid = CountBits(row, 0, width);
        if (rowSolid == 0) continue;
        if (firstSolid < 0) firstSolid = plus.X0 + NextSolid(row, rowWords, 0, width) + (plus.Y0 + y) * w;
        plusSolid += rowSolid;
        if (plus.Y0 + y >= r.Y0 && plus.Y0 + y <= r.Y1) insideSolid += CountBits(row, r.X0 - plus.X0, r.X1 - plus.X0 + 1);
    }
    const std::int32_t ringSolid = plusSolid - insideSolid;

    const std::int32_t wx = oldWitness % w;
    const std::int32_t wy = oldWitness / w;
    const bool witnessInR = wx >= r.X0 && wx <= r.X1 && wy >= r.Y0 && wy <= r.Y1;
    if (ringSolid == 0 && !witnessInR) {
        // The old island holds the witness outside R+ and cannot reach R+ without crossing the
        // solid-free ring, so it is untouched; a solid pixel in R+ would be another island.
        if (plusSolid != 0) return -1;
        Remember(tex, oldWitness);
        return 1;
    }
    // The old island reached R+, so every island now holds a solid pixel of R+.
    if (plusSolid == 0) return 0;
    const std::int64_t budget = std::max(std::int64_t{w} * h / WindowShare, MinWindowBudget);
    if (JoinsAll(view, plus, budget) != 1) return -1;
    Remember(tex, firstSolid);
    return 1;
}

void Quarn_Splittable::ClassifyWindow(const View& view, const Box& win) {
    width = win.X1 - win.X0 + 1;
    height = win.Y1 - win.Y0 + 1;
    total = width * height;
    rowWords = (width + BitsPerWord - 1) / BitsPerWord;
    const std::size_t words = static_cast<std::size_t>(rowWords) * height;
    if (cells.size() < words) cells.resize(words);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint64_t* row = cells.data() + static_cast<std::size_t>(y) * rowWords;
        if (view.ThresholdByte >= 256) {
            std::fill_n(row, rowWords, std::uint64_t{0});
        } else {
            const std::size_t first = static_cast<std::size_t>(win.Y0 + y) * view.Width + win.X0;
            ClassifyRow(view.Alpha + first * view.Stride, view.Stride, width, view.ThresholdByte, row);
        }
    }
}

std::int32_t Quarn_Splittable::JoinsAll(const View& view, const Box& plus, std::int64_t budget) {
    auto solid = [&view](std::int32_t x, std::int32_t y) {
        return view.Alpha[(static_cast<std::size_t>(y) * view.Width + x) * view.Stride] >= view.ThresholdByte;
    };
    Box win = plus;
    std::int64_t examined = std::int64_t{width} * height;
    for (;;) {
        // The first window, plus itself, is classified already.
        if (win.X0 != plus.X0 || win.Y0 != plus.Y0 || win.X1 != plus.X1 || win.Y1 != plus.Y1) {
            examined += std::int64_t{win.X1 - win.X0 + 1} * (win.Y1 - win.Y0 + 1);
            if (examined > budget) return -1;
            ClassifyWindow(view, win);
        }
        FindRuns();

        // Runs holding pixels of R+, in window coordinates [px0, px1) × [py0, py1].
        const std::int32_t px0 = plus.X0 - win.X0, px1 = plus.X1 - win.X0 + 1;
        const std::int32_t py0 = plus.Y0 - win.Y0, py1 = plus.Y1 - win.Y0;
        const std::int32_t runCount = static_cast<std::int32_t>(runs.size());
        auto inPlus = [&](const Run& run) { return run.Y >= py0 && run.Y <= py1 && run.X0 < px1 && run.X1 > px0; };
        std::int32_t firstRoot = -1;
        bool several = false;
        for (std::int32_t r = 0; r < runCount && !several; ++r) {
            if (!inPlus(runs[r])) continue;
            const std::int32_t root = FindRoot(r);
            if (firstRoot < 0) firstRoot = root;
            else several = root != firstRoot;
        }
        if (!several) return firstRoot >= 0 ? 1 : -1;

        // Pieces that touch a solid pixel just outside the window may meet outside it.
        rootOpen.assign(runs.size(), 0);
        for (std::int32_t r = 0; r < runCount; ++r) {
            const Run& run = runs[r];
            const std::int32_t y = win.Y0 + run.Y;
            bool open = (run.X0 == 0 && win.X0 > 0 && solid(win.X0 - 1, y)) ||
                        (run.X1 == width && win.X1 < view.Width - 1 && solid(win.X1 + 1, y));
            const bool bottom = run.Y == 0 && win.Y0 > 0;
            const bool top = run.Y == height - 1 && win.Y1 < view.Height - 1;
            for (std::int32_t x = win.X0 + run.X0; !open && (bottom || top) && x < win.X0 + run.X1; ++x)
                open = (bottom && solid(x, y - 1)) || (top && solid(x, y + 1));
            if (open) rootOpen[FindRoot(r)] = 1;
        }
        // A piece holding pixels of R+ that stays inside the window is a whole island, and the
        // other pixels of R+ lie on others.
        for (std::int32_t r = 0; r < runCount; ++r)
            if (inPlus(runs[r]) && !rootOpen[FindRoot(r)]) return -1;

        if (win.X0 == 0 && win.Y0 == 0 && win.X1 == view.Width - 1 && win.Y1 == view.Height - 1) return -1;
        const std::int32_t grow = std::max(win.X1 - win.X0, win.Y1 - win.Y0) / 2 + 1;
        win = {std::max(win.X0 - grow, 0), std::min(win.X1 + grow, view.Width - 1), std::max(win.Y0 - grow, 0),
               std::min(win.Y1 + grow, view.Height - 1)};
    }
}

std::int32_t Quarn_Splittable::ThresholdByte(float threshold) {
    // The same float comparison the per-pixel read would make, so the byte test is exact.
    for (std::int32_t b = 0; b < 256; ++b)
        if (static_cast<float>(b) / 255.0f >= threshold) return b;
    return 256;
}

bool Quarn_Splittable::Classify(const std::uint8_t* alpha, std::int32_t pixelStride, std::int32_t newWidth,
                                std::int32_t newHeight, float threshold) {
    width = height = total = rowWords = 0;
    runs.clear();
    if (alpha == nullptr || newWidth <= 0 || newHeight <= 0 || pixelStride <= 0) return false;
    if (std::int64_t{newWidth} * newHeight > std::numeric_limits<std::int32_t>::max() - BitsPerWord) {
        engine::Log::error("Quarn_Splittable: image of " + std::to_string(newWidth) + " x " +
                           std::to_string(newHeight) + " pixels is too large to split");
        return false;
    }
    width = newWidth;
    height = newHeight;
    total = width * height;
    rowWords = (width + BitsPerWord - 1) / BitsPerWord;
    const std::size_t words = static_cast<std::size_t>(rowWords) * height;
    if (cells.size() < words) cells.resize(words);

    const std::int32_t t = ThresholdByte(threshold);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint64_t* row = cells.data() + static_cast<std::size_t>(y) * rowWords;
        if (t >= 256) {
            std::fill_n(row, rowWords, std::uint64_t{0});
        } else {
            ClassifyRow(alpha + static_cast<std::size_t>(y) * width * pixelStride, pixelStride, width, t, row);
        }
    }
    return true;
}

std::int32_t Quarn_Splittable::FindRoot(std::int32_t r) {
    std::int32_t* parent = parents.data();
    while (parent[r] != r) {
        parent[r] = parent[parent[r]];
        r = parent[r];
    }
    return r;
}

void Quarn_Splittable::FindRuns() {
    runs.clear();
    parents.clear();
    std::size_t belowBegin = 0;
    std::size_t belowEnd = 0;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint64_t* row = cells.data() + static_cast<std::size_t>(y) * rowWords;
        const std::size_t rowBegin = runs.size();
        std::size_t below = belowBegin;
        std::int32_t x = NextSolid(row, rowWords, 0, width);
        while (x < width) {
            const std::int32_t end = NextClear(row, rowWords, x, width);
            const std::int32_t r = static_cast<std::int32_t>(runs.size());
            runs.push_back({x, end, y});
            parents.push_back(r);
            // Runs of the row below that share a column with [x, end) join its island; the
            // smaller run index stays the root, so a root is always its island's first run.
            while (below < belowEnd && runs[below].X1 <= x) ++below;
            for (std::size_t k = below; k < belowEnd && runs[k].X0 < end; ++k) {
                const std::int32_t a = FindRoot(static_cast<std::int32_t>(k));
                const std::int32_t b = FindRoot(r);
                if (a < b) parents[b] = a;
                else if (b < a) parents[a] = b;
            }
            x = NextSolid(row, rowWords, end, width);
        }
        belowBegin = rowBegin;
        belowEnd = runs.size();
    }
}

void Quarn_Splittable::FillGroups(const std::uint8_t* alpha, std::int32_t pixelStride, const GroupSource& createGroup) {
    if (total <= 0 || alpha == nullptr) return;
    FindRuns();

    // Islands in order of their first runs, which is row-major order of their first pixels.
    const std::int32_t runCount = static_cast<std::int32_t>(runs.size());
    islandOfRun.resize(runs.size());
    islands.clear();
    for (std::int32_t r = 0; r < runCount; ++r) {
        const Run& run = runs[r];
        const std::int32_t root = FindRoot(r);
        if (root == r) {
            islandOfRun[r] = static_cast<std::int32_t>(islands.size());
            islands.push_back({0, run.X0, run.X1 - 1, run.Y, run.Y, 0, nullptr});
        } else {
            islandOfRun[r] = islandOfRun[root];
        }
        Island& island = islands[islandOfRun[r]];
        island.Count += run.X1 - run.X0;
        island.XMin = std::min(island.XMin, run.X0);
        island.XMax = std::max(island.XMax, run.X1 - 1);
        island.YMax = run.Y;
    }

    for (Island& island : islands) {
        splitGroup = createGroup ? createGroup() : nullptr;
        island.Group = splitGroup;
        if (splitGroup == nullptr) continue;
        Quarn_SplitGroup& group = *splitGroup;
        island.Cursor = static_cast<std::int32_t>(group.Indices.size());
        group.Indices.resize(group.Indices.size() + island.Count);
        group.Alphas.resize(group.Alphas.size() + island.Count);
        if (group.Count < 1) {
            group.XMin = island.XMin;
            group.XMax = island.XMax;
            group.YMin = island.YMin;
            group.YMax = island.YMax;
        } else {
            group.XMin = std::min(group.XMin, island.XMin);
            group.XMax = std::max(group.XMax, island.XMax);
            group.YMin = std::min(group.YMin, island.YMin);
            group.YMax = std::max(group.YMax, island.YMax);
        }
        group.Count += island.Count;
    }
    splitGroup = nullptr;

    for (std::int32_t r = 0; r < runCount; ++r) {
        const Run& run = runs[r];
        Island& island = islands[islandOfRun[r]];
        if (island.Group == nullptr) continue;
        const std::int32_t length = run.X1 - run.X0;
        const std::int32_t first = run.X0 + run.Y * width;
        std::int32_t* indices = island.Group->Indices.data() + island.Cursor;
        for (std::int32_t k = 0; k < length; ++k) indices[k] = first + k;
        std::uint8_t* alphas = island.Group->Alphas.data() + island.Cursor;
        if (pixelStride == 1) {
            std::memcpy(alphas, alpha + first, static_cast<std::size_t>(length));
        } else {
            const std::uint8_t* src = alpha + static_cast<std::size_t>(first) * pixelStride;
            for (std::int32_t k = 0; k < length; ++k) alphas[k] = src[static_cast<std::size_t>(k) * pixelStride];
        }
        island.Cursor += length;
    }
}

void Quarn_Splittable::FindGroups(const std::uint8_t* alpha, std::int32_t pixelStride, std::int32_t newWidth,
                                  std::int32_t newHeight, float threshold, const GroupSource& createGroup) {
    if (!Classify(alpha, pixelStride, newWidth, newHeight, threshold)) return;
    FillGroups(alpha, pixelStride, createGroup);
}

void Quarn_Splittable::ResetStatics() {
    BusySplitting = false;
    WholeChecks = 0;
    std::vector<std::uint8_t>().swap(rootOpen);
    std::vector<std::uint64_t>().swap(cells);
    std::vector<Run>().swap(runs);
    std::vector<std::int32_t>().swap(parents);
    std::vector<std::int32_t>().swap(islandOfRun);
    std::vector<Island>().swap(islands);
    std::vector<std::uint8_t>().swap(clearAlpha);
    rowWords = 0;
    alphaTex.reset();
    width = height = total = 0;
    splitGroup = nullptr;
}
