// The six candy maps: their ground shapes, materials, paint and backdrops.
#include <algorithm>
#include <array>
#include <cmath>

#include "MapTheme.h"
#include "Noise.h"

namespace mapgen {

namespace {

constexpr float Pi = 3.14159265f;
constexpr float TwoPi = 2.0f * Pi;

/// Length of (dx, dy); std::hypot's overflow care costs more than this generator can afford.
inline float Dist(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

// Eases from 0 at e0 to 1 at e1 with a flat slope at both ends, and holds those values outside. e0
// and e1 must differ, as their difference is the divisor. Halfway between them the result is 0.5.
float Smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// Fine grain so that flat fills read as food, not as plastic: ±amount around 1.
float Grain(int x, int y, std::uint32_t seed, float amount) {
    // A noise value of 0.5 leaves the factor at 1. With amount 0.06, noise from 0 to 1 gives
    // factors from 0.94 to 1.06.
    return 1.0f + amount * (ValueNoise(x / 7.0f, y / 7.0f, seed) - 0.5f) * 2.0f;
}

/// A sprinkle: a short rounded rod in a hashed cell, or -1 when (x, y) lies on none; otherwise the
/// index of its colour in 0..colours-1.
int Sprinkle(int x, int y, int cell, float fill, int colours, std::uint32_t seed) {
    // Floor, unlike a plain cast, rounds negative coordinates down too, so cells keep the same
    // size on both sides of 0.
    const int cx = static_cast<int>(std::floor(static_cast<float>(x) / cell));
    const int cy = static_cast<int>(std::floor(static_cast<float>(y) / cell));
    // A rod reaches up to 7.1 pixels from its centre (4.5 + 2.6) and can cross its cell's border,
    // so the eight neighbours are searched as well. Where rods overlap, the first one found in
    // this order wins.
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
            const int gx = cx + ox, gy = cy + oy;
            // The plain seed decides whether the cell holds a rod, and seed + 1 to seed + 4 give
            // its x, y, angle and colour. A higher fill leaves fewer cells empty.
            if (Hash01(gx, gy, seed) > fill) continue;
            const float px = (gx + 0.2f + 0.6f * Hash01(gx, gy, seed + 1)) * cell;
            const float py = (gy + 0.2f + 0.6f * Hash01(gx, gy, seed + 2)) * cell;
            const float a = Hash01(gx, gy, seed + 3) * Pi;
            const float dx = x + 0.5f - px, dy = y + 0.5f - py;
            // Turns the offset from the rod's centre into distances along and across the rod.
            const float along = dx * std::cos(a) + dy * std::sin(a);
            const float across = -dx * std::sin(a) + dy * std::cos(a);
            const float half = 4.5f;
            // Within 4.5 pixels of the centre along the rod this is 0 and only the sideways
            // distance counts; past that it measures from the end point, which rounds the ends.
            // For along = 6 and across = 1 it is 1.5, and 2.25 + 1 is below 6.76, so the pixel is
            // on the rod.
            const float ca = std::max(std::fabs(along) - half, 0.0f);
            if (ca * ca + across * across < 2.6f * 2.6f)
                return static_cast<int>(Hash(gx, gy, seed + 4) % static_cast<std::uint32_t>(colours));
        }
    return -1;
}

/// A round blob (chip, crumb) in a hashed cell: 0 outside, else 1 − distance / radius.
float Blob(float x, float y, float cell, float fill, float rMin, float rMax, std::uint32_t seed) {
    // Looking one cell each way is enough while rMax stays below 1.25 cells, because centres keep
    // a quarter cell away from their cell's border. The chips, 17 pixels in cells of 72, are well
    // within that.
    const int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(y / cell));
    float best = 0.0f;
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
            const int gx = cx + ox, gy = cy + oy;
            if (Hash01(gx, gy, seed) > fill) continue;
            const float px = (gx + 0.25f + 0.5f * Hash01(gx, gy, seed + 1)) * cell;
            const float py = (gy + 0.25f + 0.5f * Hash01(gx, gy, seed + 2)) * cell;
            const float r = rMin + (rMax - rMin) * Hash01(gx, gy, seed + 3);
            const float d = Dist(x - px, y - py) / r;
            // Overlapping blobs merge: the point takes the value of the one it lies deepest in.
            if (d < 1.0f) best = std::max(best, 1.0f - d);
        }
    return best;
}

// Runs from -1 to 1, with the period in pixels and the phase in radians.
float Wave(float x, float period, float phase) { return std::sin(TwoPi * x / period + phase); }

/// A height per terrain column, filled by the theme's constructor.
using Columns = std::array<float, MapWidth>;

/// Sky gradient helpers for the backdrops' rolling skylines.
bool Hills(float x, float y, float base, float amp1, float period1, float amp2, float period2, float phase) {
    // The second wave's phase is derived from the first, so one number moves both without keeping
    // their crests in step. The edge stays within base ± (amp1 + amp2): 250, 55 and 25 give 170 to
    // 330.
    return y < base + amp1 * Wave(x, period1, phase) + amp2 * Wave(x, period2, phase * 1.7f + 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Cream: rolling hills of vanilla cream with strawberry swirls, whipped cream on top and a hard
// biscuit layer inside.
class CreamTheme final : public MapTheme {
public:
    // These numbers have meaning only within one theme. CreamMat is 2 here, while 2 is the sponge
    // in the cake theme, so a texel must be painted by the theme that chose its material.
    enum : std::uint8_t { CreamMat = FirstThemeMaterial, BiscuitMat };

    // The phases come from one random stream in a fixed order. A draw added before or between them
    // changes the map that a given seed produces.
    explicit CreamTheme(std::uint32_t seed) : MapTheme(seed) {
        Rng rng(seed * 7919u + 1u);
        p1_ = rng.range(0.0f, TwoPi);
        p2_ = rng.range(0.0f, TwoPi);
        p3_ = rng.range(0.0f, TwoPi);
        for (int x = 0; x < MapWidth; ++x) {
            const float h = 480.0f + 95.0f * Wave(x, 900.0f, p1_) + 55.0f * Wave(x, 430.0f, p2_) +
                            70.0f * (Fbm(x / 160.0f, 0.5f, seed, 3) - 0.5f);
            // A soft floor: valleys level out instead of being cut flat.
            const float floor = 395.0f, k = 45.0f;
            // Far below 395 the logarithm goes to 0 and the height settles at 395; far above, it
            // returns h almost unchanged. At h = 395 the result is 395 + 45 × ln 2, about 426. The
            // outer minimum then caps the hills at 650.
            height_[x] = std::min(floor + k * std::log1p(std::exp((h - floor) / k)), 650.0f);
            // Between 147 and 203. With its 36 pixels of thickness the layer ends at 239 at most,
            // well under the lowest ground at 395 and above the bedrock.
            biscuit_[x] = 175.0f + 28.0f * Wave(x, 700.0f, p3_);
        }
    }
    std::string Name() const override { return "Cream"; }
    std::uint8_t Material(float x, float y) const override {
        // Points left or right of the image take the height of the nearest edge column, so the
        // array is not read out of range.
        const int c = std::clamp(static_cast<int>(x), 0, MapWidth - 1);
        // Tested first so that the bedrock wins over whatever the theme would put at the same
        // height.
        if (y < BedrockTop(x)) return Bedrock;
        if (y >= height_[c]) return Sky;
        if (y >= biscuit_[c] && y < biscuit_[c] + 36.0f) return BiscuitMat;
        return CreamMat;
    }
    Shade Paint(const Texel& t) const override {
        if (t.mat == Bedrock) return PaintBedrock(t);
        if (t.mat == BiscuitMat) {
            Rgb c = Hex(0xdba15c);
            // Height above the underside of the biscuit. The columns are read without clamping
            // here, so t.x must lie inside the terrain image.
            const float rel = t.y - biscuit_[t.x];
            if (rel < 4.0f || rel > 32.0f) c = Hex(0xb07538);
            // Docking holes: one every 28 columns, 18 pixels up, which is the middle of the layer,
            // with a radius of about 3.5 pixels.
            const float gx = std::fmod(static_cast<float>(t.x), 28.0f) - 14.0f;
            const float gy = rel - 18.0f;
            if (gx * gx + gy * gy < 12.0f) c = Hex(0x9c642c);
            return {Scale(c, Grain(t.x, t.y, seed_ + 5, 0.06f)), 180};
        }
        // Whipped cream on top, with drips, then a strawberry syrup line.
        const float drip = 14.0f * std::pow(std::max(0.0f, Wave(t.x, 95.0f, p1_ * 3.0f)), 6.0f);
        // Only the positive half of the wave counts, and the sixth power narrows it to thin drips:
        // a wave of 0.5 adds 0.2 pixels, a wave of 1 adds 14. The coat is therefore 17 to 31
        // pixels deep.
        const float coat = 17.0f + drip;
        if (t.depth < coat) {
            Rgb c = Mix(Hex(0xfffcf7), Hex(0xf4e4dc), t.depth / coat);
            if (t.depth < 3) c = Hex(0xffffff);
            return {c, 0};
        }
        // Measured from the coat's lower edge, so the syrup line follows the drips.
        if (t.depth < coat + 5.0f) return {Hex(0xf07ea9), 0};
        // Marbled cream: thin strawberry and caramel ribbons, twisted into swirls around hashed centres.
        float px = t.x + 0.5f, py = t.y + 0.5f;
        // The cell is taken from the untwisted point and kept for the whole loop, although px and
        // py move inside it.
        const int gx = static_cast<int>(px / 240.0f), gy = static_cast<int>(py / 240.0f);
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox) {
                const float cx = (gx + ox + 0.2f + 0.6f * Hash01(gx + ox, gy + oy, seed_ + 71)) * 240.0f;
                const float cy = (gy + oy + 0.2f + 0.6f * Hash01(gx + ox, gy + oy, seed_ + 72)) * 240.0f;
                const float d = Dist(px - cx, py - cy), reach = 150.0f;
                if (d >= reach) continue;
                // The twist is 5.5 radians at the centre and falls to 0 at 150 pixels, so a swirl
                // meets its surroundings without a seam. At 75 pixels it is a quarter, about 1.4
                // radians. The hash picks the direction.
                const float turn = 5.5f * (1.0f - d / reach) * (1.0f - d / reach) * (Hash01(gx + ox, gy + oy, seed_ + 73) < 0.5f ? 1.0f : -1.0f);
                const float c = std::cos(turn), sn = std::sin(turn);
                const float rx = px - cx, ry = py - cy;
                // The turned point is what the next swirl starts from, so overlapping swirls
                // depend on the loop order.
                px = cx + rx * c - ry * sn;
                py = cy + rx * sn + ry * c;
            }
        // A slanted sine gives straight stripes; the noise added to its argument bends them into
        // marbling.
        const float s = std::sin(px * 0.018f + py * 0.006f + 5.0f * Fbm(px / 260.0f, py / 260.0f, seed_ + 7, 3));
        const float s2 = std::sin(px * 0.011f - py * 0.009f + 4.0f * Fbm(px / 300.0f, py / 300.0f, seed_ + 8, 2) + 1.3f);
        Rgb c = Hex(0xfff1d2);
        // Ribbons lie where the sine crosses 0: full strawberry up to 0.12, fading out by 0.30.
        // The caramel is mixed in afterwards and so runs over the strawberry.
        c = Mix(c, Hex(0xf6a2bf), 1.0f - Smoothstep(0.12f, 0.30f, std::fabs(s)));
        c = Mix(c, Hex(0xe6b070), 1.0f - Smoothstep(0.04f, 0.12f, std::fabs(s2)));
        // Darkens with depth, by 5% at 250 pixels and 10% from 500 on.
        c = Scale(c, Grain(t.x, t.y, seed_ + 3, 0.03f) * (1.0f - 0.10f * std::min(t.depth, 500) / 500.0f));
        return {c, 0};
    }
    Rgb Outline() const override { return Hex(0xa35a6e); }
    BackdropColours Colours() const override {
        // Values go by position: sky top, sky bottom, sun, cloud, far skyline, near skyline.
        return {Hex(0xffc9de), Hex(0xfff4e8), Hex(0xfffbe0), Hex(0xffffff), Hex(0xf6cadb), Hex(0xf0b0c8)};
    }
    bool Skyline(int layer, float x, float y) const override {
        if (layer == 0) return Hills(x, y, 250.0f, 55.0f, 520.0f, 25.0f, 230.0f, p1_);
        return Hills(x, y, 140.0f, 40.0f, 380.0f, 18.0f, 160.0f, p2_);
    }

private:
    // p1_ places the broad hills, the drips and the far skyline, p2_ the shorter hills and the
    // near skyline, and p3_ the biscuit layer.
    float p1_ = 0, p2_ = 0, p3_ = 0;
    Columns height_{}, biscuit_{};
};

// ---------------------------------------------------------------------------------------------
// Cookie: baked plateaus with a cave, cookie crumbs, hard chocolate chips and a hard baked crust.
class CookieTheme final : public MapTheme {
public:
    enum : std::uint8_t { DoughMat = FirstThemeMaterial, ChipMat };

    explicit CookieTheme(std::uint32_t seed) : MapTheme(seed) {
        Rng rng(seed * 104729u + 3u);
        struct Plateau {
            float x0, x1, level;
        };
        // Left end, right end and level of each plateau. They must stay sorted from left to right
        // with a gap between neighbours, since the ramp across a gap divides by its width.
        std::array<Plateau, 5> p = {{{0, 330, 500}, {430, 800, 640}, {900, 1180, 480}, {1260, 1700, 660}, {1800, 2048, 540}}};
        for (Plateau& q : p) q.level += rng.range(-18.0f, 18.0f);
        for (int x = 0; x < MapWidth; ++x) {
            float h = p.back().level;
            // Finds the first plateau that does not end left of x. A column before that plateau's
            // start lies in the gap and is blended from the previous level: column 380 is halfway
            // from 330 to 430, so levels 500 and 640 give 570. The first plateau has no
            // predecessor, hence the test on i.
            for (std::size_t i = 0; i < p.size(); ++i) {
                if (x <= p[i].x1) {
                    h = p[i].level;
                    if (x < p[i].x0 && i > 0)
                        h = p[i - 1].level + (p[i].level - p[i - 1].level) * Smoothstep(p[i - 1].x1, p[i].x0, x);
                    break;
                }
            }
            // Small bumps that roughen the baked surface, up to 5 pixels either way for noise from
            // 0 to 1.
            height_[x] = h + 10.0f * (ValueNoise(x / 16.0f, 0.5f, seed + 11) - 0.5f);
        }
        caveX_ = 1480.0f + rng.range(-30.0f, 30.0f);
        caveY_ = 470.0f;
    }
    std::string Name() const override { return "Cookie"; }
    std::uint8_t Material(float x, float y) const override {
        const int c = std::clamp(static_cast<int>(x), 0, MapWidth - 1);
        if (y < BedrockTop(x)) return Bedrock;
        if (y >= height_[c]) return Sky;
        // Counting the cave as sky makes its floor a top surface, so it gets the baked crust too.
        // It is tested before the chips so that none hang in the opening.
        if (InCave(x, y)) return Sky;
        if (Blob(x, y, 72.0f, 0.55f, 9.0f, 17.0f, seed_ + 21) > 0.0f) return ChipMat;
        return DoughMat;
    }
    Shade Paint(const Texel& t) const override {
        if (t.mat == Bedrock) return PaintBedrock(t);
        // The crust is painted before the chips are looked at, so a chip in the top 15 pixels
        // looks like crust and has the crust's density.
        if (t.depth < 15) {
            Rgb c = Mix(Hex(0xc98a45), Hex(0xa9662d), t.depth / 15.0f);
            if (t.depth < 3) c = Hex(0xe0a660);
            return {Scale(c, Grain(t.x, t.y, seed_ + 4, 0.10f)), 115};
        }
        if (t.mat == ChipMat) {
            // The arguments must match those in Material, or the shading would not line up with
            // the chip's outline. Squaring keeps the rim dark: halfway out, b = 0.5 mixes in only
            // a quarter of the lighter brown.
            const float b = Blob(t.x + 0.5f, t.y + 0.5f, 72.0f, 0.55f, 9.0f, 17.0f, seed_ + 21);
            return {Mix(Hex(0x3e2213), Hex(0x7a4a2c), b * b), 217};
        }
        Rgb c = Hex(0xdda766);
        // Integer division by 3 gives nine neighbouring pixels the same hash, which makes 3 × 3
        // crumbs.
        const float h = Hash01(t.x / 3, t.y / 3, seed_ + 9);
        if (h > 0.93f) c = Hex(0xb47a3d);
        else if (h < 0.05f) c = Hex(0xf1cc8f);
        if (ValueNoise(t.x / 6.0f, t.y / 6.0f, seed_ + 13) > 0.80f) c = Scale(c, 0.82f);
        c = Scale(c, Grain(t.x, t.y, seed_ + 3, 0.05f) * (1.0f - 0.12f * std::min(t.depth, 500) / 500.0f));
        return {c, 0};
    }
    Rgb Outline() const override { return Hex(0x6b3b1c); }
    BackdropColours Colours() const override {
        return {Hex(0xffd9a8), Hex(0xfff4dc), Hex(0xfff3c4), Hex(0xfffaf0), Hex(0xecc896), Hex(0xdcae78)};
    }
    bool Skyline(int layer, float x, float y) const override {
        if (layer == 0) {
            // Flat-topped mesas.
            const float m = std::fmod(x + 80.0f, 360.0f);
            // Each stretch of 360 pixels is one mesa, with a hashed top between 220 and 280. Its
            // sides start at 140 on the border and climb 1.4 pixels per column, so a top of 250 is
            // reached about 79 columns in.
            const float top = 250.0f + 60.0f * (Hash01(static_cast<int>((x + 80.0f) / 360.0f), 0, seed_) - 0.5f);
            const float slope = std::min(m, 360.0f - m);
            return y < std::min(top, 140.0f + slope * 1.4f);
        }
        return Hills(x, y, 130.0f, 30.0f, 420.0f, 14.0f, 150.0f, 0.7f);
    }

private:
    // Two overlapping ellipses form the cave, the second 190 pixels further left and 15 lower. The
    // first test keeps 30 pixels of ground over the bedrock; at the present sizes the cave's
    // lowest point is 388, far above that limit.
    bool InCave(float x, float y) const {
        if (y < BedrockTop(x) + 30.0f) return false;
        const float a = (x - caveX_) / 175.0f, b = (y - caveY_) / 82.0f;
        const float c = (x - (caveX_ - 190.0f)) / 125.0f, d = (y - (caveY_ - 15.0f)) / 52.0f;
        return a * a + b * b < 1.0f || c * c + d * d < 1.0f;
    }
    Columns height_{};
    float caveX_ = 0, caveY_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Cake: stepped tiers of sponge, jam and cream on hard biscuit boards, frosted on top.
class CakeTheme final : public MapTheme {
public:
    enum : std::uint8_t { SpongeMat = FirstThemeMaterial, JamMat, CreamMat, BoardMat };
    static constexpr int Tiers = 4;

    explicit CakeTheme(std::uint32_t seed) : MapTheme(seed) {
        Rng rng(seed * 15485863u + 5u);
        // Levels must rise from tier to tier, because TierAt takes the first one above a point.
        // The random ±8 cannot swap two of them, as they are at least 100 apart.
        const float levels[Tiers] = {440, 560, 670, 770};
        const float x0[Tiers] = {-100, 260, 600, 860};
        const float x1[Tiers] = {2148, 1790, 1450, 1190};
        // One shift for all upper tiers keeps them centred on each other. The bottom tier stays
        // put and runs past both sides of the image, so its rounded corners fall outside.
        const float shift = rng.range(-40.0f, 40.0f);
        for (int k = 0; k < Tiers; ++k) {
            level_[k] = levels[k] + rng.range(-8.0f, 8.0f);
            x0_[k] = x0[k] + (k > 0 ? shift : 0.0f);
            x1_[k] = x1[k] + (k > 0 ? shift : 0.0f);
        }
        phase_ = rng.range(0.0f, TwoPi);
    }
    std::string Name() const override { return "Cake"; }
    std::uint8_t Material(float x, float y) const override {
        if (y < BedrockTop(x)) return Bedrock;
        // A negative tier means the point is above the whole cake; it has to be ruled out before k
        // is used as an index.
        const int k = TierAt(y);
        if (k < 0 || x < x0_[k] || x >= x1_[k]) return Sky;
        // Rounded top corners.
        const float r = 22.0f, top = level_[k];
        if (y > top - r) {
            // Nearest corner centre, or x itself between the corners, where the distance is purely
            // vertical and stays within r. With a left edge at 260 and a top at 560, point (262,
            // 558) is 28 pixels from the centre (282, 538), so it is sky.
            const float cx = x < x0_[k] + r ? x0_[k] + r : (x > x1_[k] - r ? x1_[k] - r : x);
            if (Dist(x - cx, y - (top - r)) > r) return Sky;
        }
        // Height above the tier's own base, so each tier starts its layers anew. Upper tiers have
        // a 14-pixel board there in place of the first sponge.
        const float rel = y - (k == 0 ? 0.0f : level_[k - 1]);
        if (k > 0 && rel < 14.0f) return BoardMat;
        // Layers repeat every 46 pixels: 30 of sponge, 8 of jam, 8 of cream. At rel = 80 the
        // remainder is 34, which is jam.
        const float band = std::fmod(rel, 46.0f);
        if (band < 30.0f) return SpongeMat;
        if (band < 38.0f) return JamMat;
        return CreamMat;
    }
    Shade Paint(const Texel& t) const override {
        if (t.mat == Bedrock) return PaintBedrock(t);
        // The maximum turns a -1 from TierAt into tier 0, so k can index the arrays.
        const int k = std::max(TierAt(t.y + 0.5f), 0);
        static const std::uint32_t frosting[Tiers] = {0xf59bbb, 0xfff2ec, 0x7b4a2e, 0x9ee0c8};
        const float drip = 22.0f * std::pow(std::max(0.0f, Wave(t.x, 64.0f, phase_ + k)), 6.0f);
        const float side = std::min(t.x - x0_[k], x1_[k] - t.x);
        // Frosting covers the top 20 pixels plus drips of up to 22, and a 9-pixel strip down the
        // sides of the upper tiers. Boards are left out of the strip, so their ends stay visible.
        if (t.depth < 20.0f + drip || (k > 0 && side < 9.0f && t.mat != BoardMat)) {
            Rgb c = Hex(frosting[k]);
            if (t.depth < 3) c = Mix(c, Hex(0xffffff), 0.45f);
            static const std::uint32_t sprinkles[] = {0xff4f7b, 0xffd23f, 0x4fc3f7, 0x7ed957, 0xffffff};
            if (t.depth < 13) {
                // The 5 must match the length of the sprinkles array, which the result indexes.
                // Adding k gives each tier its own pattern.
                const int s = Sprinkle(t.x, t.y, 16, 0.45f, 5, seed_ + 31 + k);
                if (s >= 0) c = Hex(sprinkles[s]);
            }
            return {c, 0};
        }
        switch (t.mat) {
            case BoardMat: {
                Rgb c = Hex(0xc88a4a);
                if (std::fmod(static_cast<float>(t.x), 24.0f) < 3.0f) c = Hex(0xa86d35);
                return {Scale(c, Grain(t.x, t.y, seed_ + 6, 0.06f)), 180};
            }
            case JamMat: return {Scale(Hex(0xc72f4b), Grain(t.x, t.y, seed_ + 7, 0.08f)), 0};
            case CreamMat: return {Hex(0xfff6ea), 0};
            // Sponge, the material left over after the cases above.
            default: {
                Rgb c = Hex(0xf7d98c);
                if (ValueNoise(t.x / 4.0f, t.y / 4.0f, seed_ + 8) > 0.78f) c = Hex(0xe3b968);
                return {Scale(c, Grain(t.x, t.y, seed_ + 9, 0.04f)), 0};
            }
        }
    }
    Rgb Outline() const override { return Hex(0x8c3b52); }
    BackdropColours Colours() const override {
        return {Hex(0xffc7d6), Hex(0xfff0f3), Hex(0xfff6d8), Hex(0xffffff), Hex(0xf5c1d0), Hex(0xeaa6bc)};
    }
    bool Skyline(int layer, float x, float y) const override {
        if (layer == 0) {
            // Distant tiered cakes.
            const float centres[] = {150, 520, 880, 1010};
            // Each cake is three stacked boxes that narrow upwards, with half-widths 110, 75 and
            // 40 and tops at 200, 260 and 305. The last two centres are close enough to run
            // together.
            for (float c : centres) {
                const float d = std::fabs(x - c);
                if ((d < 110 && y < 200) || (d < 75 && y < 260) || (d < 40 && y < 305)) return true;
            }
            return y < 150.0f + 20.0f * Wave(x, 300.0f, 1.0f);
        }
        return Hills(x, y, 110.0f, 28.0f, 460.0f, 12.0f, 170.0f, 2.1f);
    }

private:
    // The tier whose top is the first above y, or -1 above the cake. A point exactly at a level
    // belongs to the next tier up.
    int TierAt(float y) const {
        for (int k = 0; k < Tiers; ++k)
            if (y < level_[k]) return k;
        return -1;
    }
    float level_[Tiers] = {}, x0_[Tiers] = {}, x1_[Tiers] = {};
    float phase_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Lollipop: hard striped lollipops floating on soft paper sticks over rock-candy ground.
class LollipopTheme final : public MapTheme {
public:
    enum : std::uint8_t { GroundMat = FirstThemeMaterial, StickMat, CandyMat };
    static constexpr int Count = 4;

    explicit LollipopTheme(std::uint32_t seed) : MapTheme(seed) {
        Rng rng(seed * 32452843u + 7u);
        phase_ = rng.range(0.0f, TwoPi);
        for (int x = 0; x < MapWidth; ++x)
            height_[x] = 450.0f + 28.0f * Wave(x, 820.0f, phase_) + 36.0f * (Fbm(x / 140.0f, 0.3f, seed, 3) - 0.5f);
        const float xs[Count] = {330, 800, 1270, 1730};
        // The draws for each lollipop run in order, so an extra one changes all that follow.
        // Centres stay at least 380 pixels apart and rx at most 140, so neighbours cannot touch.
        for (int i = 0; i < Count; ++i) {
            Pop& p = pops_[i];
            p.cx = xs[i] + rng.range(-40.0f, 40.0f);
            p.cy = 630.0f + rng.range(-30.0f, 30.0f);
            p.rx = 125.0f + rng.range(-15.0f, 15.0f);
            p.ry = 82.0f + rng.range(-6.0f, 6.0f);
            p.palette = i;
            p.spin = rng.range(0.0f, 1.0f);
        }
    }
    std::string Name() const override { return "Lollipop"; }
    std::uint8_t Material(float x, float y) const override {
        const int c = std::clamp(static_cast<int>(x), 0, MapWidth - 1);
        if (y < BedrockTop(x)) return Bedrock;
        for (const Pop& p : pops_) {
            const float dx = (x - p.cx) / p.rx, dy = (y - p.cy) / p.ry;
            // The second condition slices off the top of the ellipse and leaves a flat surface,
            // about 59 pixels above the centre when ry is 82.
            if (dx * dx + dy * dy < 1.0f && dy < 0.72f) return CandyMat;
        }
        if (y < height_[c]) return GroundMat;
        // Tested last, so a stick shows only between the ground and the candy, although it runs up
        // to the lollipop's centre.
        for (const Pop& p : pops_)
            if (std::fabs(x - p.cx) < 11.0f && y < p.cy) return StickMat;
        return Sky;
    }
    Shade Paint(const Texel& t) const override {
        if (t.mat == Bedrock) return PaintBedrock(t);
        const float x = t.x + 0.5f, y = t.y + 0.5f;
        if (t.mat == CandyMat) {
            const Pop* p = &pops_[0];
            // The material does not say which lollipop this is. The nearest centre in x does,
            // because the lollipops do not overlap.
            for (const Pop& q : pops_)
                if (std::fabs(x - q.cx) < std::fabs(x - p->cx)) p = &q;
            static const std::uint32_t a[Count] = {0xff5f98, 0xff9a3c, 0x9b6cf0, 0x45c98a};
            static const std::uint32_t b[Count] = {0xfff4f8, 0xffe26a, 0xe9dcff, 0xf4fff8};
            const float dx = (x - p->cx) / p->rx, dy = (y - p->cy) / p->ry;
            const float rr = std::sqrt(dx * dx + dy * dy);
            const float ang = std::atan2(dy, dx) / TwoPi;
            // Stripes follow the angle and the radius together, which makes a spiral. The angle
            // runs from -0.5 to 0.5 and its factor must be whole, so that both ends meet without a
            // seam. Adding 10 keeps the sum positive for fmod.
            const float s = std::fmod(ang * 3.0f + rr * 2.4f + p->spin + 10.0f, 1.0f);
            // The first step switches to the second colour near 0.5 and the other switches back
            // just before 1. At s = 0.75 the weight is 1, and it is 0 at both 0 and 1, so the
            // stripes repeat smoothly.
            Rgb c = Mix(Hex(a[p->palette]), Hex(b[p->palette]), Smoothstep(0.46f, 0.54f, s) - Smoothstep(0.94f, 1.0f, s));
            if (rr > 0.9f) c = Scale(c, 0.85f);
            // Highlight up and to the left of the centre; doubling hy squared below flattens it.
            const float hx = dx + 0.38f, hy = dy - 0.30f;
            c = Mix(c, Hex(0xffffff), 0.55f * (1.0f - Smoothstep(0.10f, 0.22f, std::sqrt(hx * hx + hy * hy * 2.0f))));
            return {c, 153};
        }
        if (t.mat == StickMat) {
            const Pop* p = &pops_[0];
            for (const Pop& q : pops_)
                if (std::fabs(x - q.cx) < std::fabs(x - p->cx)) p = &q;
            // Runs from -1 to 1 across the stick, shading it from white on the left to grey on the
            // right.
            const float u = (x - p->cx) / 11.0f;
            return {Mix(Hex(0xffffff), Hex(0xd9d2cc), (u + 1.0f) * 0.5f), 0};
        }
        // Uses the ground's own height and not t.depth, which also counts the stick above. The
        // sugar crust therefore continues unbroken under a stick.
        const float below = height_[t.x] - y;
        if (below < 13.0f) {
            Rgb c = Mix(Hex(0xffffff), Hex(0xf1eafa), below / 13.0f);
            if (Hash01(t.x / 2, t.y / 2, seed_ + 41) > 0.97f) c = Hex(0xb7e8ff);
            return {c, 0};
        }
        // Pastel taffy: wavy bands of candy colours following the ground, with sugar flecks.
        static const std::uint32_t bands[] = {0xcdb8f4, 0xbaeedb, 0xfbcade, 0xfff0b8, 0xb8dcff};
        const float w = (height_[t.x] - y) + 14.0f * std::sin(x * 0.013f + 2.0f * Fbm(x / 200.0f, y / 200.0f, seed_ + 43, 2));
        // The wave can take off up to 14 pixels while below may be as little as 13, so w can be
        // negative; the maximum keeps the index from going below 0. A w of 100 gives 2.63: band 2,
        // 63% of the way through.
        const float band = std::max(w, 0.0f) / 38.0f;
        const int i = static_cast<int>(band);
        const float f = band - i;
        // Each band keeps its colour for 88% of its height and blends into the next over the rest.
        // The remainder by 5 must match the number of colours.
        Rgb c = Mix(Hex(bands[i % 5]), Hex(bands[(i + 1) % 5]), Smoothstep(0.88f, 1.0f, f));
        c = Scale(c, 1.0f - 0.08f * Smoothstep(0.0f, 0.85f, f));
        if (Hash01(t.x / 2, t.y / 2, seed_ + 44) > 0.985f) c = Hex(0xffffff);
        c = Scale(c, 1.0f - 0.15f * std::min(below, 400.0f) / 400.0f);
        return {c, 0};
    }
    Rgb Outline() const override { return Hex(0x7d4b8f); }
    BackdropColours Colours() const override {
        return {Hex(0xa9dcff), Hex(0xf2fbff), Hex(0xfffbe0), Hex(0xffffff), Hex(0xcdd7fb), Hex(0xb2d5f3)};
    }
    bool Skyline(int layer, float x, float y) const override {
        if (layer == 0) {
            // Distant lollipops on sticks.
            const float centres[] = {120, 400, 700, 960};
            const float heights[] = {330, 290, 350, 300};
            for (int i = 0; i < 4; ++i) {
                // A disc of radius 55, and below it a stick 10 pixels wide.
                if (Dist(x - centres[i], y - heights[i]) < 55.0f) return true;
                if (std::fabs(x - centres[i]) < 5.0f && y < heights[i]) return true;
            }
            return Hills(x, y, 170.0f, 30.0f, 500.0f, 12.0f, 190.0f, 0.4f);
        }
        return Hills(x, y, 110.0f, 30.0f, 400.0f, 14.0f, 150.0f, 1.9f);
    }

private:
    // Centre, horizontal and vertical radius, the stripes' starting offset as a fraction of one
    // stripe period, and the index into the two colour tables.
    struct Pop {
        float cx = 0, cy = 0, rx = 1, ry = 1, spin = 0;
        int palette = 0;
    };
    Columns height_{};
    Pop pops_[Count];
    float phase_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Donut: a huge glazed ring standing as an arch over dough-crumb ground, two small donuts beside.
class DonutTheme final : public MapTheme {
public:
    enum : std::uint8_t { GroundMat = FirstThemeMaterial, DoughMat, GlazeMat };
    static constexpr int Count = 3;

    explicit DonutTheme(std::uint32_t seed) : MapTheme(seed) {
        Rng rng(seed * 49979687u + 9u);
        phase_ = rng.range(0.0f, TwoPi);
        for (int x = 0; x < MapWidth; ++x)
            height_[x] = 462.0f + 22.0f * Wave(x, 760.0f, phase_) + 30.0f * (Fbm(x / 150.0f, 0.7f, seed, 3) - 0.5f);
        // Centre, outer radius, hole radius, palette, arch. The big ring's hole reaches up to 605
        // and its floor lies at 448, which leaves a tunnel 157 pixels high. Even with the random
        // shifts the three rings stay clear of each other.
        rings_[0] = {1024.0f + rng.range(-60.0f, 60.0f), 470.0f, 320.0f, 135.0f, 0, true};
        rings_[1] = {300.0f + rng.range(-40.0f, 40.0f), 445.0f, 165.0f, 58.0f, 1, false};
        rings_[2] = {1770.0f + rng.range(-40.0f, 40.0f), 440.0f, 180.0f, 64.0f, 2, false};
        for (Ring& r : rings_) r.phase = rng.range(0.0f, TwoPi);
    }
    std::string Name() const override { return "Donut"; }
    std::uint8_t Material(float x, float y) const override {
        const int c = std::clamp(static_cast<int>(x), 0, MapWidth - 1);
        if (y < BedrockTop(x)) return Bedrock;
        for (const Ring& r : rings_) {
            // The hole is tested before the ring and the ground, so it cuts through ground that
            // would otherwise fill it.
            const float d = Dist(x - r.cx, y - r.cy);
            // The big ring's hole is a tunnel with a flat floor; the small ones leave a dip.
            if (d < r.ri) return (r.arch && y < 448.0f) ? std::uint8_t{GroundMat} : std::uint8_t{Sky};
            if (d < r.ro) return InGlaze(r, x, y, d) ? GlazeMat : DoughMat;
        }
        return y < height_[c] ? std::uint8_t{GroundMat} : std::uint8_t{Sky};
    }
    Shade Paint(const Texel& t) const override {
        if (t.mat == Bedrock) return PaintBedrock(t);
        const float x = t.x + 0.5f, y = t.y + 0.5f;
        static const std::uint32_t sprinkles[] = {0xff4f7b, 0xffd23f, 0x4fc3f7, 0x7ed957, 0xffffff, 0xb388ff};
        if (t.mat == GlazeMat) {
            const Ring& r = Nearest(x, y);
            static const std::uint32_t glaze[Count] = {0xf48fb6, 0x6d3b22, 0xfff1e6};
            Rgb c = Hex(glaze[r.palette]);
            // The gloss below is strongest 22 pixels inside the outer rim and gone 10 pixels to
            // either side. It fades in between 10% and 60% of the radius above the centre, so the
            // lower half has none.
            const float d = Dist(x - r.cx, y - r.cy);
            // A glossy band along the ring's crest.
            c = Mix(c, Hex(0xffffff), 0.35f * (1.0f - Smoothstep(0.0f, 10.0f, std::fabs(r.ro - 22.0f - d))) *
                                          Smoothstep(0.1f, 0.6f, (y - r.cy) / r.ro));
            const int s = Sprinkle(t.x, t.y, 22, 0.5f, 6, seed_ + 51 + r.palette);
            // The third glaze is nearly white, so its white sprinkles, index 4, take colour 0
            // instead. The edge test leaves a plain margin along the outline.
            if (s >= 0 && t.edge > 3) c = Hex(sprinkles[r.palette == 2 && s == 4 ? 0 : s]);
            return {c, 140};
        }
        if (t.mat == DoughMat) {
            const Ring& r = Nearest(x, y);
            const float d = Dist(x - r.cx, y - r.cy);
            const float u = std::clamp((d - r.ri) / (r.ro - r.ri), 0.0f, 1.0f);
            // The sine is 0 at the hole and at the rim and 1 midway, so the dough is browned at
            // both edges and light between.
            Rgb c = Mix(Hex(0xc9843f), Hex(0xeab06a), std::sin(Pi * u));
            // Asks whether a point 6 pixels higher is glazed, which draws a pale line on the dough
            // just under the glaze. The distance is worked out again because it must belong to the
            // moved point.
            if (InGlaze(r, x, y + 6.0f, Dist(x - r.cx, y + 6.0f - r.cy))) c = Hex(0xf8dcb0);
            return {Scale(c, Grain(t.x, t.y, seed_ + 52, 0.05f)), 0};
        }
        // Depth is used here, so the tunnel floor gets this crust as well, while ground buried
        // under a ring does not.
        if (t.depth < 14) {
            Rgb c = Mix(Hex(0x7a4529), Hex(0x5b3019), t.depth / 14.0f);
            if (t.depth < 3) c = Hex(0x9a5d3a);
            const int s = Sprinkle(t.x, t.y, 20, 0.4f, 6, seed_ + 55);
            if (s >= 0 && t.depth < 11) c = Hex(sprinkles[s]);
            return {c, 0};
        }
        Rgb c = Hex(0xd49552);
        const float h = Hash01(t.x / 3, t.y / 3, seed_ + 56);
        if (h > 0.92f) c = Hex(0xb0713a);
        else if (h < 0.06f) c = Hex(0xecc08a);
        return {Scale(c, 1.0f - 0.15f * std::min(t.depth, 400) / 400.0f), 0};
    }
    Rgb Outline() const override { return Hex(0x5e2d1a); }
    BackdropColours Colours() const override {
        return {Hex(0xbfeaff), Hex(0xfff6ea), Hex(0xfffbe0), Hex(0xffffff), Hex(0xf6cfae), Hex(0xeeb98f)};
    }
    bool Skyline(int layer, float x, float y) const override {
        if (layer == 0) {
            // Distant donuts standing on their rims.
            const float centres[] = {160, 470, 790, 1040};
            // Rings 57 pixels thick, their centres at height 230.
            for (float c : centres) {
                const float d = Dist(x - c, y - 230.0f);
                if (d < 95.0f && d > 38.0f) return true;
            }
            return Hills(x, y, 150.0f, 25.0f, 480.0f, 12.0f, 170.0f, 0.9f);
        }
        return Hills(x, y, 110.0f, 30.0f, 420.0f, 12.0f, 160.0f, 2.4f);
    }

private:
    struct Ring {
        float cx = 0, cy = 0, ro = 1, ri = 0;
        int palette = 0;
        bool arch = false;
        float phase = 0;
    };
    // The glaze covers the outer 48% of the ring's thickness, about 89 of the big ring's 185
    // pixels. It ends 12% of the outer radius below the centre, or up to 42% where a drip runs
    // down. d must be the distance of (x, y) from the centre; the whole factor 9 lets the drips
    // meet where the angle wraps.
    bool InGlaze(const Ring& r, float x, float y, float d) const {
        const float ang = std::atan2(y - r.cy, x - r.cx);
        const float limit = -0.12f - 0.30f * std::pow(std::max(0.0f, std::sin(ang * 9.0f + r.phase)), 4.0f);
        const float up = (y - r.cy) / r.ro;
        return up > limit && r.ro - d < 0.48f * (r.ro - r.ri);
    }
    // Compares distances to the outer rim, which are negative inside a ring. Distances to the
    // centres would put the large ring at a disadvantage.
    const Ring& Nearest(float x, float y) const {
        const Ring* best = &rings_[0];
        float bd = 1e9f;
        for (const Ring& r : rings_) {
            const float d = Dist(x - r.cx, y - r.cy) - r.ro;
            if (d < bd) {
                bd = d;
                best = &r;
            }
        }
        return *best;
    }
    Columns height_{};
    Ring rings_[Count];
    float phase_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Icecream: tall stacks of scoops on a hard waffle-cone base, a melted valley between them.
class IcecreamTheme final : public MapTheme {
public:
    // Each scoop has a material of its own, FirstScoopMat plus its index, so Paint recovers the
    // scoop by subtraction. FirstScoopMat must stay last, as the numbers after it are in use.
    enum : std::uint8_t { WaffleMat = FirstThemeMaterial, MeltMat, FirstScoopMat };
    static constexpr int Count = 5;

    explicit IcecreamTheme(std::uint32_t seed) : MapTheme(seed) {
        Rng rng(seed * 67867967u + 11u);
        phase_ = rng.range(0.0f, TwoPi);
        for (int x = 0; x < MapWidth; ++x) {
            waffle_[x] = 250.0f + 14.0f * Wave(x, 610.0f, phase_);
            // Between 425 and 451, so well above the waffle, which reaches 264 at most.
            melt_[x] = 438.0f + 9.0f * Wave(x, 260.0f, phase_ * 2.0f) + 4.0f * Wave(x, 110.0f, 1.0f);
        }
        const float sx = rng.range(-30.0f, 30.0f);
        // Centre, radius, flavour, shell, phase. The two stacks move in opposite directions by the
        // same sx and so stay mirrored. The phases are set to 0 here and drawn in the loop below.
        scoops_[0] = {330.0f + sx, 470.0f, 195.0f, 0, false, 0};
        scoops_[1] = {365.0f + sx, 655.0f, 150.0f, 1, true, 0};
        scoops_[2] = {1720.0f - sx, 460.0f, 200.0f, 2, false, 0};
        scoops_[3] = {1690.0f - sx, 652.0f, 152.0f, 3, true, 0};
        // A half-sunk chocolate scoop: a low hill in the middle of the valley.
        scoops_[4] = {1024.0f + rng.range(-60.0f, 60.0f), 372.0f, 140.0f, 3, false, 0};
        for (Scoop& s : scoops_) s.phase = rng.range(0.0f, TwoPi);
    }
    std::string Name() const override { return "Icecream"; }
    std::uint8_t Material(float x, float y) const override {
        const int c = std::clamp(static_cast<int>(x), 0, MapWidth - 1);
        if (y < BedrockTop(x)) return Bedrock;
        // Upper scoops first: they sit on top of (and hide) the lower ones.
        for (int k : {1, 3, 0, 2, 4})
            if (InScoop(scoops_[k], x, y)) return static_cast<std::uint8_t>(FirstScoopMat + k);
        if (y < waffle_[c]) return WaffleMat;
        if (y < melt_[c]) return MeltMat;
        return Sky;
    }
    Shade Paint(const Texel& t) const override {
        if (t.mat == Bedrock) return PaintBedrock(t);
        const float x = t.x + 0.5f, y = t.y + 0.5f;
        if (t.mat == WaffleMat) {
            // Position within two sets of diagonal lines. Adding 4000 keeps x - y positive across
            // the image, as fmod would otherwise return negative remainders.
            const float a = std::fmod(x + y + 4000.0f, 46.0f), b = std::fmod(x - y + 4000.0f, 46.0f);
            Rgb c = Hex(0xe7a85e);
            // Distance to the nearest line of either set, measured along an axis: 0 on a groove
            // and at most 23 in the middle of a diamond.
            const float groove = std::min(std::min(a, 46.0f - a), std::min(b, 46.0f - b));
            c = Mix(Hex(0xb06a2a), c, Smoothstep(2.0f, 5.0f, groove));
            c = Mix(c, Hex(0xf4c789), 0.5f * Smoothstep(8.0f, 16.0f, groove));
            return {Scale(c, Grain(t.x, t.y, seed_ + 61, 0.05f)), 180};
        }
        if (t.mat == MeltMat) {
            // Melted strawberry-vanilla ripple under a glossy cream skin with sprinkles.
            const float below = melt_[t.x] - y;
            if (below < 12.0f) {
                Rgb c = Mix(Hex(0xffffff), Hex(0xfde3ea), below / 12.0f);
                static const std::uint32_t sprinkles[] = {0xff4f7b, 0xffd23f, 0x4fc3f7, 0x7ed957, 0xb388ff};
                const int sp = Sprinkle(t.x, t.y, 20, 0.35f, 5, seed_ + 65);
                if (sp >= 0 && below > 2.0f) c = Hex(sprinkles[sp]);
                return {c, 0};
            }
            const float r = std::sin(x * 0.012f + 0.05f * below + 3.0f * Fbm(x / 160.0f, y / 90.0f, seed_ + 62, 2));
            Rgb c = Mix(Hex(0xfff3df), Hex(0xf7b3c6), Smoothstep(-0.2f, 0.4f, r));
            c = Scale(c, 1.0f - 0.12f * std::min(below, 200.0f) / 200.0f);
            return {c, 0};
        }
        // Undoes the offset that Material added; the clamp keeps the index inside the array.
        const int k = std::clamp(t.mat - FirstScoopMat, 0, Count - 1);
        const Scoop& s = scoops_[k];
        static const std::uint32_t base[4] = {0xf7a3b7, 0xaee8cf, 0xfff0c8, 0x8b5636};
        static const std::uint32_t fleck[4] = {0xd8475f, 0x3e2213, 0x5a4636, 0xc08a62};
        Rgb c = Hex(base[s.flavour]);
        const float dx = (x - s.cx) / s.r, dy = (y - s.cy) / s.r;
        // Light from the upper left: the factor runs from 0.86 on the far side to 1.06 on the lit
        // side, with 0.96 at the centre.
        c = Scale(c, 0.86f + 0.20f * std::clamp(-0.55f * dx + 0.75f * dy, -1.0f, 1.0f) * 0.5f + 0.1f);
        if (Hash01(t.x / 3, t.y / 3, seed_ + 63 + s.flavour) > 0.982f) c = Hex(fleck[s.flavour]);
        const float gloss = Dist(dx + 0.35f, dy - 0.45f);
        c = Mix(c, Hex(0xffffff), 0.45f * (1.0f - Smoothstep(0.08f, 0.2f, gloss)));
        if (s.shell) {
            const float drip = 22.0f * std::pow(std::max(0.0f, std::sin(std::atan2(dy, dx) * 11.0f + s.phase)), 6.0f);
            // The shell is 18 to 40 pixels deep, measured from the surface, and stops just above
            // the scoop's middle.
            if (t.depth < 18.0f + drip && dy > 0.05f) {
                // Past a depth of 30 the weight exceeds 1, and Mix holds it at the darker colour.
                Rgb shell = Mix(Hex(0x5a2f18), Hex(0x3d1f0f), t.depth / 30.0f);
                if (t.depth < 4) shell = Hex(0x8a5535);
                static const std::uint32_t sprinkles[] = {0xff4f7b, 0xffd23f, 0x4fc3f7, 0x7ed957, 0xffffff};
                const int sp = Sprinkle(t.x, t.y, 18, 0.45f, 5, seed_ + 64 + k);
                // Limited to depths 4 to 14, so sprinkles stay clear of the light rim and the
                // drips.
                if (sp >= 0 && t.depth > 3 && t.depth < 15) shell = Hex(sprinkles[sp]);
                return {shell, 128};
            }
        }
        return {c, 0};
    }
    Rgb Outline() const override { return Hex(0x6e3b4a); }
    BackdropColours Colours() const override {
        return {Hex(0xc8f1e8), Hex(0xfffbea), Hex(0xfffbe0), Hex(0xffffff), Hex(0xc5e9de), Hex(0xa6dccb)};
    }
    bool Skyline(int layer, float x, float y) const override {
        if (layer == 0) {
            // Distant cones with a scoop each.
            const float centres[] = {140, 430, 760, 1010};
            for (float c : centres) {
                const float d = std::fabs(x - c);
                // The cone's tip is at height 120 and its half-width grows by 0.32 per pixel, to
                // about 58 at height 300, where the scoop of radius 62 covers its open end.
                if (y < 300.0f && y > 120.0f && d < (y - 120.0f) * 0.32f) return true;
                if (Dist(x - c, y - 318.0f) < 62.0f) return true;
            }
            return Hills(x, y, 140.0f, 22.0f, 470.0f, 10.0f, 160.0f, 1.3f);
        }
        return Hills(x, y, 105.0f, 30.0f, 380.0f, 12.0f, 150.0f, 0.3f);
    }

private:
    struct Scoop {
        float cx = 0, cy = 0, r = 1;
        int flavour = 0;
        bool shell = false;
        float phase = 0;
    };
    // Circle test with a radius that ripples by 1.8% ten times around the scoop. In the lower part
    // the radius is also scaled by 0.95 to 1.01, which gives the ragged rim. Both ripple counts
    // are whole, so the outline closes where the angle wraps.
    static bool InScoop(const Scoop& s, float x, float y) {
        const float dx = x - s.cx, dy = y - s.cy;
        const float ang = std::atan2(dy, dx);
        float r = s.r * (1.0f + 0.018f * std::sin(ang * 10.0f + s.phase));
        // A drippy rim below the scoop's middle.
        if (dy < -0.3f * s.r) r *= 0.95f + 0.06f * std::pow(std::fabs(std::sin(ang * 7.0f + s.phase)), 2.0f);
        return dx * dx + dy * dy < r * r;
    }
    Columns waffle_{}, melt_{};
    Scoop scoops_[Count];
    float phase_ = 0;
};

}  // namespace

float MapTheme::BedrockTop(float x) const {
    // Stays between 40 and 68 pixels. The seed only shifts the longer wave, and the remainder
    // keeps that shift small enough for float precision.
    return 54.0f + 9.0f * std::sin(x * 0.011f + static_cast<float>(seed_ % 97u)) + 5.0f * std::sin(x * 0.037f);
}

Shade MapTheme::PaintBedrock(const Texel& t) const {
    // Dark chocolate biscuit with docking holes: the rock bottom no blast breaks.
    Rgb c = Hex(0x4a2a18);
    // Holes repeat every 30 pixels in both directions, with a radius of about 3.2 pixels.
    const float gx = std::fmod(static_cast<float>(t.x), 30.0f) - 15.0f;
    const float gy = std::fmod(static_cast<float>(t.y), 30.0f) - 15.0f;
    if (gx * gx + gy * gy < 10.0f) c = Hex(0x2e190d);
    // Lightens the top pixels where bedrock lies open to the sky; under other ground the depth is
    // larger.
    if (t.depth < 4) c = Hex(0x6a4026);
    return {Scale(c, Grain(t.x, t.y, seed_ + 99, 0.08f)), Immune};
}

const std::vector<std::string>& MapNames() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> names = {"Cream", "Cookie", "Cake", "Lollipop", "Donut", "Icecream"};
    return names;
}

// Matches the name exactly, including case. A new map needs a branch here and an entry in
// MapNames, both spelled as its Name() returns it.
std::unique_ptr<MapTheme> MakeTheme(const std::string& name, std::uint32_t seed) {
    if (name == "Cream") return std::make_unique<CreamTheme>(seed);
    if (name == "Cookie") return std::make_unique<CookieTheme>(seed);
    if (name == "Cake") return std::make_unique<CakeTheme>(seed);
    if (name == "Lollipop") return std::make_unique<LollipopTheme>(seed);
    if (name == "Donut") return std::make_unique<DonutTheme>(seed);
    if (name == "Icecream") return std::make_unique<IcecreamTheme>(seed);
    return nullptr;
}

}  // namespace mapgen
