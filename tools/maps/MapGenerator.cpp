#include "MapGenerator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "MapTheme.h"
#include "Noise.h"

namespace mapgen {

namespace {

constexpr int W = MapWidth;
constexpr int H = MapHeight;
constexpr std::size_t N = static_cast<std::size_t>(W) * H;

/// 3 × 3 box sum of the solid mask as alpha: interior 255, a straight edge 170 on the ground side
/// and 85 on the sky side, so the solid set (alpha ≥ 128) keeps the shape. Beyond the left, right
/// and bottom borders the ground continues; above the top is sky.
std::vector<std::uint8_t> SoftAlpha(const std::vector<std::uint8_t>& mat) {
    std::vector<std::uint8_t> rows(N);
    for (int y = 0; y < H; ++y) {
        const std::uint8_t* m = &mat[static_cast<std::size_t>(y) * W];
        std::uint8_t* r = &rows[static_cast<std::size_t>(y) * W];
        for (int x = 0; x < W; ++x) {
            const int l = x > 0 ? x - 1 : 0, rr = x < W - 1 ? x + 1 : W - 1;
            r[x] = static_cast<std::uint8_t>((m[l] != Sky) + (m[x] != Sky) + (m[rr] != Sky));
        }
    }
    std::vector<std::uint8_t> alpha(N);
    for (int y = 0; y < H; ++y) {
        const std::uint8_t* below = &rows[static_cast<std::size_t>(y > 0 ? y - 1 : 0) * W];
        const std::uint8_t* here = &rows[static_cast<std::size_t>(y) * W];
        const std::uint8_t* above = y < H - 1 ? &rows[static_cast<std::size_t>(y + 1) * W] : nullptr;
        std::uint8_t* a = &alpha[static_cast<std::size_t>(y) * W];
        for (int x = 0; x < W; ++x) {
            const int sum = below[x] + here[x] + (above ? above[x] : 0);
            a[x] = static_cast<std::uint8_t>((sum * 255 + 4) / 9);
        }
    }
    return alpha;
}

/// Solid pixels between each pixel and the sky straight above it (0 on a top surface).
std::vector<int> DepthFromTop(const std::vector<std::uint8_t>& mat) {
    std::vector<int> depth(N, 0);
    for (int x = 0; x < W; ++x) {
        int d = 0;
        for (int y = H - 1; y >= 0; --y) {
            const std::size_t i = static_cast<std::size_t>(y) * W + x;
            if (mat[i] == Sky) {
                d = 0;
            } else {
                depth[i] = d;
                ++d;
            }
        }
    }
    return depth;
}

/// Chamfer (3-4) distance to the nearest sky pixel, in thirds of a pixel, capped at cap.
std::vector<std::uint16_t> EdgeDistance(const std::vector<std::uint8_t>& mat, int cap) {
    std::vector<std::uint16_t> d(N);
    for (std::size_t i = 0; i < N; ++i) d[i] = mat[i] == Sky ? 0 : static_cast<std::uint16_t>(cap);
    auto relax = [&](int x, int y, int nx, int ny, int cost) {
        if (nx < 0 || nx >= W || ny < 0 || ny >= H) return;
        std::uint16_t& here = d[static_cast<std::size_t>(y) * W + x];
        const int via = d[static_cast<std::size_t>(ny) * W + nx] + cost;
        if (via < here) here = static_cast<std::uint16_t>(via);
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            relax(x, y, x - 1, y, 3);
            relax(x, y, x - 1, y - 1, 4);
            relax(x, y, x, y - 1, 3);
            relax(x, y, x + 1, y - 1, 4);
        }
    for (int y = H - 1; y >= 0; --y)
        for (int x = W - 1; x >= 0; --x) {
            relax(x, y, x + 1, y, 3);
            relax(x, y, x + 1, y + 1, 4);
            relax(x, y, x, y + 1, 3);
            relax(x, y, x - 1, y + 1, 4);
        }
    return d;
}

/// Colour a ground pixel `depth` pixels from the nearest sky is multiplied by: white in the crust,
/// turning smoothly into a warm, baked shade at 100 pixels (two units) and deeper.
Rgb InsideShade(int depth) {
    const float t = std::clamp((depth - 14.0f) / 86.0f, 0.0f, 1.0f);
    return Mix(Rgb{1.0f, 1.0f, 1.0f}, Rgb{0.84f, 0.75f, 0.68f}, t * t * (3.0f - 2.0f * t));
}

void PaintTerrain(const MapTheme& theme, MapSet& set) {
    std::vector<std::uint8_t> mat(N);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            mat[static_cast<std::size_t>(y) * W + x] = theme.Material(x + 0.5f, y + 0.5f);
    const std::vector<std::uint8_t> alpha = SoftAlpha(mat);
    const std::vector<int> depth = DepthFromTop(mat);
    const std::vector<std::uint16_t> edge = EdgeDistance(mat, 36);
    // Far enough to reach the full inside shade (InsideShade) and no further.
    const std::vector<std::uint16_t> inside = EdgeDistance(mat, 3 * 100);
    const Rgb outline = theme.Outline();

    set.terrain = Image(W, H);
    std::vector<std::uint8_t> density(N, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * W + x;
            if (alpha[i] == 0) continue;
            if (alpha[i] >= 128) set.highestGround = std::max(set.highestGround, y);
            if (mat[i] == Sky) {
                set.terrain.set(x, y, outline, alpha[i]);
                continue;
            }
            Texel t;
            t.x = x;
            t.y = y;
            t.mat = mat[i];
            t.depth = depth[i];
            t.edge = edge[i] / 3;
            const Shade s = theme.Paint(t);
            Rgb c = s.colour;
            // The inside of the ground is darker than its sunlit crust, so the walls that
            // explosions cut into it stand out from the untouched surface.
            // Measured to the nearest sky in any direction, so thin parts (sticks, overhangs)
            // stay crust-bright and no column is darkened by what stands above it.
            if (t.mat != Bedrock) {
                const Rgb k = InsideShade(inside[i] / 3);
                c = Rgb{c.r * k.r, c.g * k.g, c.b * k.b};
            }
            // A dark cartoon outline along every edge with the sky, softened on its inner side.
            if (t.edge <= 2)
                c = Mix(c, outline, 0.85f);
            else if (t.edge == 3)
                c = Mix(c, outline, 0.35f);
            set.terrain.set(x, y, c, alpha[i]);
            density[i] = s.density;
        }

    set.density = Image(DensityWidth, DensityHeight);
    const int fx = W / DensityWidth, fy = H / DensityHeight;
    for (int y = 0; y < DensityHeight; ++y)
        for (int x = 0; x < DensityWidth; ++x) {
            // The hardest pixel of the block, so that thin hard layers survive the halving.
            std::uint8_t d = 0;
            for (int oy = 0; oy < fy; ++oy)
                for (int ox = 0; ox < fx; ++ox)
                    d = std::max(d, density[static_cast<std::size_t>(y * fy + oy) * W + x * fx + ox]);
            set.density.set(x, y, Rgb{1.0f, 1.0f, 1.0f}, d);
        }
}

inline float Dist(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

/// The backdrops are drawn in a 1120 × 640 design space, whatever the picture's size.
constexpr float DesignWidth = 1120.0f;
constexpr float DesignHeight = 640.0f;

/// Coverage in 0..1 of the skyline layer over a backdrop pixel, from 2 × 2 samples.
float SkylineCoverage(const MapTheme& theme, int layer, int x, int y, float unit) {
    int n = 0;
    for (int sy = 0; sy < 2; ++sy)
        for (int sx = 0; sx < 2; ++sx)
            n += theme.Skyline(layer, (x + 0.25f + 0.5f * sx) * unit, (y + 0.25f + 0.5f * sy) * unit);
    return n / 4.0f;
}

void PaintBackground(const MapTheme& theme, std::uint32_t seed, MapSet& set) {
    const int bw = BackgroundWidth, bh = BackgroundHeight;
    const float unit = DesignWidth / bw;
    const BackdropColours k = theme.Colours();
    struct Puff {
        float x, y, r;
    };
    std::vector<Puff> puffs;
    Rng rng(seed * 2654435761u + 17u);
    for (int c = 0; c < 7; ++c) {
        const float cx = rng.range(0.0f, DesignWidth), cy = rng.range(DesignHeight * 0.55f, DesignHeight * 0.92f);
        const float size = rng.range(22.0f, 40.0f);
        for (int p = 0; p < 5; ++p)
            puffs.push_back({cx + (p - 2) * size * 0.9f + rng.range(-6.0f, 6.0f),
                             cy + rng.range(0.0f, size * 0.5f) * (p == 1 || p == 2 || p == 3 ? 1.0f : 0.2f),
                             size * (p == 2 ? 1.3f : rng.range(0.7f, 1.05f))});
    }
    const float sunX = DesignWidth * 0.80f, sunY = DesignHeight * 0.78f, sunR = 44.0f;

    // Each skyline sampled once per pixel; only pixels whose neighbourhood disagrees are
    // supersampled for a smooth edge.
    std::vector<std::uint8_t> mask[2];
    for (int layer = 0; layer < 2; ++layer) {
        mask[layer].resize(static_cast<std::size_t>(bw) * bh);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                mask[layer][static_cast<std::size_t>(y) * bw + x] = theme.Skyline(layer, (x + 0.5f) * unit, (y + 0.5f) * unit);
    }
    auto coverage = [&](int layer, int x, int y) {
        const std::vector<std::uint8_t>& m = mask[layer];
        const std::uint8_t here = m[static_cast<std::size_t>(y) * bw + x];
        bool edge = false;
        for (int oy = -1; oy <= 1 && !edge; ++oy)
            for (int ox = -1; ox <= 1 && !edge; ++ox) {
                const int nx = std::clamp(x + ox, 0, bw - 1), ny = std::clamp(y + oy, 0, bh - 1);
                edge = m[static_cast<std::size_t>(ny) * bw + nx] != here;
            }
        return edge ? SkylineCoverage(theme, layer, x, y, unit) : static_cast<float>(here);
    };

    set.background = Image(bw, bh);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            const float v = static_cast<float>(y) / bh;
            const float px = (x + 0.5f) * unit, py = (y + 0.5f) * unit;
            Rgb c = Mix(k.skyBottom, k.skyTop, std::pow(v, 0.8f));
            const float ds = Dist(px - sunX, py - sunY);
            c = Mix(c, k.sun, 0.55f * std::exp(-std::max(ds - sunR, 0.0f) / 90.0f));
            c = Mix(c, k.sun, std::clamp((sunR - ds) / unit + 0.5f, 0.0f, 1.0f));
            // Clouds: overlapping discs, a little shaded on their undersides.
            float cloud = 0.0f, base = 1e9f;
            for (const Puff& p : puffs) {
                if (std::fabs(px - p.x) > p.r + 1.0f || std::fabs(py - p.y) > p.r + 1.0f) continue;
                const float d = Dist(px - p.x, py - p.y);
                if (d < p.r + 1.0f) {
                    cloud = std::max(cloud, std::clamp((p.r - d) / unit + 0.5f, 0.0f, 1.0f));
                    base = std::min(base, p.y - p.r);
                }
            }
            if (cloud > 0.0f) {
                const Rgb shaded = Mix(Mix(k.cloud, k.skyTop, 0.25f), k.cloud, std::clamp((py - base) / 30.0f, 0.0f, 1.0f));
                c = Mix(c, shaded, cloud * 0.92f);
            }
            const float far = coverage(0, x, y);
            if (far > 0.0f) c = Mix(c, Mix(k.far, k.skyBottom, 0.25f * (1.0f - v)), far);
            const float nearCover = coverage(1, x, y);
            if (nearCover > 0.0f) c = Mix(c, Scale(k.nearLayer, 0.92f + 0.3f * v), nearCover);
            set.background.set(x, y, c, 255);
        }
}

/// Area-averaged terrain colour and coverage over a block of terrain pixels.
void TerrainBlock(const Image& terrain, int x0, int y0, int size, Rgb& colour, float& cover) {
    float r = 0, g = 0, b = 0, a = 0;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) {
            const std::uint8_t* p = terrain.at(x, y);
            const float w = p[3] / 255.0f;
            r += p[0] * w;
            g += p[1] * w;
            b += p[2] * w;
            a += w;
        }
    cover = a / static_cast<float>(size * size);
    colour = a > 0.0f ? Rgb{r / a / 255.0f, g / a / 255.0f, b / a / 255.0f} : Rgb{};
}

/// 1 inside the padlock's shape at preview pixel (x, y) (y up), by part: 1 body, 2 shackle, 3 keyhole.
int Padlock(float x, float y) {
    const float cx = PreviewWidth * 0.5f, cy = PreviewHeight * 0.42f;
    const float bx = std::fabs(x - cx), by = y - cy;
    // Keyhole: a disc over a slot.
    if ((Dist(x - cx, y - (cy + 6.0f)) < 9.0f) || (bx < 4.0f && by > -20.0f && by < 6.0f)) {
        if (std::fabs(by) < 34.0f && bx < 44.0f) return 3;
    }
    // Body: a rounded rectangle 88 × 68.
    const float r = 10.0f;
    const float qx = std::max(bx - (44.0f - r), 0.0f), qy = std::max(std::fabs(by) - (34.0f - r), 0.0f);
    if (qx * qx + qy * qy < r * r) return 1;
    // Shackle: the upper half of a ring above the body.
    const float d = Dist(x - cx, y - (cy + 34.0f));
    if (y >= cy + 34.0f - 2.0f && d > 22.0f && d < 34.0f) return 2;
    if (y < cy + 34.0f && y > cy + 26.0f && d > 22.0f && d < 34.0f) return 2;
    return 0;
}

void PaintPreviews(MapSet& set) {
    const int pw = PreviewWidth, ph = PreviewHeight;
    const int block = W / pw;
    set.preview = Image(pw, ph);
    set.previewLocked = Image(pw, ph);
    // The backdrop's middle band of the preview's shape behind the whole terrain.
    const float bgScale = static_cast<float>(BackgroundWidth) / pw;
    const float bgOffset = (BackgroundHeight - ph * bgScale) * 0.5f;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            Rgb c = set.background.sample((x + 0.5f) * bgScale, bgOffset + (y + 0.5f) * bgScale);
            Rgb t;
            float cover = 0.0f;
            TerrainBlock(set.terrain, x * block, y * block, block, t, cover);
            c = Mix(c, t, cover);
            set.preview.set(x, y, c, 255);

            const float grey = 0.30f * c.r + 0.59f * c.g + 0.11f * c.b;
            Rgb dark = Scale(Mix(Rgb{grey, grey, grey}, c, 0.3f), 0.42f);
            int parts[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx) ++parts[Padlock(x + (sx + 0.5f) / 3.0f, y + (sy + 0.5f) / 3.0f)];
            const float body = parts[1] / 9.0f, shackle = parts[2] / 9.0f, hole = parts[3] / 9.0f;
            const float shine = std::clamp((y - ph * 0.42f + 34.0f) / 68.0f, 0.0f, 1.0f);
            dark = Mix(dark, Hex(0xd7dbe0), shackle);
            dark = Mix(dark, Mix(Hex(0xd99a1e), Hex(0xffd75a), shine), body);
            dark = Mix(dark, Hex(0x3a2608), hole);
            set.previewLocked.set(x, y, dark, 255);
        }
}

}  // namespace

MapSet GenerateMap(const std::string& name, std::uint32_t seed) {
    MapSet set;
    set.name = name;
    const std::unique_ptr<MapTheme> theme = MakeTheme(name, seed);
    if (!theme) return set;
    PaintTerrain(*theme, set);
    PaintBackground(*theme, seed, set);
    PaintPreviews(set);
    return set;
}

bool WriteMapSet(const MapSet& set, const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string stem = (std::filesystem::path(dir) / set.name).string();
    bool ok = WritePng(set.terrain, stem + ".png");
    ok = WritePng(set.density, stem + "_density.png") && ok;
    ok = WritePng(set.background, stem + "_background.png") && ok;
    ok = WritePng(set.preview, stem + "_preview.png") && ok;
    ok = WritePng(set.previewLocked, stem + "_preview_locked.png") && ok;
    return ok;
}

}  // namespace mapgen
