#include "engine/render/ImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/AssetStore.h"
#include "engine/render/ImageOptions.h"

namespace engine {

namespace {
bool endsWithSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".svg";
}
// The raster formats told apart by their first bytes. Each is decoded by its own decoder, so the
// one that reads the pixels is the one whose header gave the size.
enum class RasterKind { None, Png, Jpeg, Bmp, Gif };

RasterKind rasterKind(const std::uint8_t* b, size_t n) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 24 && std::equal(png, png + 8, b)) return RasterKind::Png;
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) return RasterKind::Jpeg;
    if (n >= 26 && b[0] == 'B' && b[1] == 'M') return RasterKind::Bmp;
    if (n >= 6 && (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0)) return RasterKind::Gif;
    return RasterKind::None;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The sizes below are read the way the SVG rasteriser reads them, and where the two could differ
// the larger reading is taken, so that an image is never rasterised larger than the size checked.

// A number at p (sign, digits, fraction, exponent; leading space skipped); p moves past it. False
// when there is none.
bool svgNumber(const char*& p, const char* end, double& out) {
    while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* s = p;
    std::string text;
    if (s < end && (*s == '+' || *s == '-')) text += *s++;
    bool digits = false;
    while (s < end && std::isdigit(static_cast<unsigned char>(*s))) text += *s++, digits = true;
    if (s < end && *s == '.') {
        text += *s++;
        while (s < end && std::isdigit(static_cast<unsigned char>(*s))) text += *s++, digits = true;
    }
    if (!digits) return false;
    if (s < end && (*s == 'e' || *s == 'E')) {
        const char* e = s + 1;
        std::string exp = "e";
        if (e < end && (*e == '+' || *e == '-')) exp += *e++;
        if (e < end && std::isdigit(static_cast<unsigned char>(*e))) {
            while (e < end && std::isdigit(static_cast<unsigned char>(*e))) exp += *e++;
            text += exp;
            s = e;
        }
    }
    out = std::strtod(text.c_str(), nullptr);
    p = s;
    return std::isfinite(out);
}

enum class SvgLength { Absent, Pixels, Unreadable };

// A width or height attribute in pixels: "100", "100px", "10mm", ...; a percentage is Absent (the
// viewBox applies); font-relative units are Unreadable.
SvgLength svgLength(const std::string& value, double& out) {
    const char* p = value.data();
    const char* end = p + value.size();
    if (!svgNumber(p, end, out)) return SvgLength::Absent;
    const std::string unit(p, static_cast<size_t>(std::min<std::ptrdiff_t>(2, end - p)));
    if (unit == "mm") out *= 96.0 / 25.4;
    else if (unit == "cm") out *= 96.0 / 2.54;
    else if (unit == "in") out *= 96.0;
    else if (unit == "pt") out *= 96.0 / 72.0;
    else if (unit == "pc") out *= 96.0 / 6.0;
    else if (!unit.empty() && unit[0] == '%') return SvgLength::Absent;
    else if (unit == "em" || unit == "ex") return SvgLength::Unreadable;
    out = std::fabs(out);
    return std::isfinite(out) ? SvgLength::Pixels : SvgLength::Unreadable;
}

// Attributes of one tag's text (after its name): name up to space or '=', value between the next
// pair of matching quotes.
std::vector<std::pair<std::string, std::string>> svgAttributes(const char* p, const char* end) {
    std::vector<std::pair<std::string, std::string>> out;
    while (p < end) {
        while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (p >= end || *p == '/') break;
        const char* name = p;
        while (p < end && !std::isspace(static_cast<unsigned char>(*p)) && *p != '=') ++p;
        std::string key(name, p);
        while (p < end && *p != '"' && *p != '\'') ++p;
        if (p >= end) break;
        const char quote = *p++;
        const char* value = p;
        while (p < end && *p != quote) ++p;
        out.emplace_back(std::move(key), std::string(value, p));
        if (p < end) ++p;
    }
    return out;
}

}  // namespace

bool ImageLoader::declaredSize(const std::uint8_t* b, size_t n, bool svg, double& width, double& height) {
    if (svg) {
        // Every tag from '<' to the next '>' (as the rasteriser cuts them); each "svg" element's width,
        // height and viewBox count, the largest of them wins.
        const char* p = reinterpret_cast<const char*>(b);
        const char* end = p + n;
        bool any = false;
        width = height = 0;
        while (p < end) {
            const char* open = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
            if (!open) break;
            const char* close = static_cast<const char*>(std::memchr(open, '>', static_cast<size_t>(end - open)));
            const char* tagEnd = close ? close : end;
            const char* t = open + 1;
            while (t < tagEnd && std::isspace(static_cast<unsigned char>(*t))) ++t;
            const char* name = t;
            while (t < tagEnd && !std::isspace(static_cast<unsigned char>(*t))) ++t;
            if (std::string_view(name, static_cast<size_t>(t - name)) == "svg") {
                for (const auto& [key, value] : svgAttributes(t, tagEnd)) {
                    double v = 0;
                    if (key == "width" || key == "height") {
                        const SvgLength kind = svgLength(value, v);
                        if (kind == SvgLength::Unreadable) return false;
                        if (kind == SvgLength::Absent) continue;
                        (key == "width" ? width : height) = std::max(key == "width" ? width : height, v);
                        any = true;
                    } else if (key == "viewBox") {
                        double box[4] = {0, 0, 0, 0};
                        const char* q = value.data();
                        const char* qEnd = q + value.size();
                        int read = 0;
                        for (; read < 4; ++read) {
                            while (q < qEnd && (std::isspace(static_cast<unsigned char>(*q)) || *q == ',' || *q == '%')) ++q;
                            if (!svgNumber(q, qEnd, box[read])) break;
                        }
                        // The rasteriser keeps the numbers a cut-short viewBox has: a third one is a width.
                        if (read < 3) continue;
                        width = std::max(width, std::fabs(box[2]));
                        if (read == 4) height = std::max(height, std::fabs(box[3]));
                        any = true;
                    }
                }
            }
            if (!close) break;
            p = close + 1;
        }
        return any && width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height);
    }
    const RasterKind kind = rasterKind(b, n);
    if (kind == RasterKind::Png) {
        width = bigEndian32(b + 16);
        height = bigEndian32(b + 20);
        return true;
    }
    if (kind == RasterKind::Bmp) {
        auto le32 = [&](size_t i) { return std::int32_t(b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (std::uint32_t(b[i + 3]) << 24)); };
        width = std::abs(static_cast<double>(le32(18)));
        height = std::abs(static_cast<double>(le32(22)));
        return true;
    }
    if (kind == RasterKind::Jpeg) {
        // Walk the JPEG markers to the first start-of-frame.
        size_t i = 2;
        while (i + 9 < n) {
            if (b[i] != 0xFF) return false;
            const std::uint8_t m = b[i + 1];
            const size_t len = (size_t(b[i + 2]) << 8) | b[i + 3];
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
                height = (b[i + 5] << 8) | b[i + 6];
                width = (b[i + 7] << 8) | b[i + 8];
                return true;
            }
            if (len < 2) return false;
            i += 2 + len;
        }
    }
    return false;
}

std::unique_ptr<Texture> ImageLoader::decode(const std::uint8_t* bytes, size_t size, bool svg, int width, int height,
                                             TextureFormat format, const std::string& label) {
    const RasterKind kind = svg ? RasterKind::None : rasterKind(bytes, size);
    if (kind == RasterKind::Gif) {
        // The GIF decoder writes outside its buffers on damaged picture data (found by fuzzing: a
        // bad free in SDL2_image 2.6), and images can come from players' own folders.
        Log::error("image '" + label + "' is a GIF, which is not decoded (its decoder is unsafe on damaged files); refused");
        return nullptr;
    }
    double w = 0, h = 0;
    int rasterW = width, rasterH = height;
    if (declaredSize(bytes, size, svg, w, h)) {
        // A requested raster size wins; one side given scales the other with the image's shape, and
        // both are handed to the rasteriser, which then stays within them whatever the file says.
        const auto side = [](double v) { return static_cast<int>(std::ceil(std::clamp(v, 1.0, MaxSide + 1.0))); };
        if (svg && width > 0 && height > 0) w = width, h = height;
        else if (svg && width > 0) h = h * width / w, w = width, rasterH = side(h);
        else if (svg && height > 0) w = w * height / h, h = height, rasterW = side(w);
        if (w > MaxSide || h > MaxSide) {
            // Sizes are clamped before the conversion: a declared 1e300 has no integer.
            const auto shown = [](double v) { return std::to_string(static_cast<long long>(std::min(v, 1e15))); };
            Log::error("image '" + label + "' is " + shown(w) + "x" + shown(h) + " pixels, more than " + std::to_string(MaxSide) +
                       " a side; refused");
            return nullptr;
        }
        // Without a size asked for, the rasteriser is still given the size read here: where it
        // reads the file otherwise (an empty height makes it size the image by what it draws),
        // it draws within that box instead of choosing how much to allocate.
        if (svg && rasterW <= 0 && rasterH <= 0) rasterW = side(w), rasterH = side(h);
    } else {
        // Without a size read from the file, the decoder alone would choose how much to allocate.
        Log::error("image '" + label + "' declares no size this loader can read (" +
                   (svg ? "SVG width, height or viewBox" : "PNG, JPEG or BMP header") + "); refused");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return nullptr;
    SDL_Surface* surface = nullptr;
    if (svg)
        surface = IMG_LoadSizedSVG_RW(rw, rasterW, rasterH);
    else if (kind == RasterKind::Png)
        surface = IMG_LoadPNG_RW(rw);
    else if (kind == RasterKind::Jpeg)
        surface = IMG_LoadJPG_RW(rw);
    else
        surface = IMG_LoadBMP_RW(rw);
    SDL_RWclose(rw);
    if (!surface) {
        Log::error("image '" + label + "' cannot be decoded: " + SDL_GetError());
        return nullptr;
    }
    if (surface->w > MaxSide || surface->h > MaxSide) {
        Log::error("image '" + label + "' decoded at " + std::to_string(surface->w) + "x" + std::to_string(surface->h) +
                   " pixels, more than " + std::to_string(MaxSide) + " a side; refused");
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        Log::error("image '" + label + "' cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    SDL_LockSurface(rgba);
    auto texture = Texture::fromTopDownRgba(rgba->w, rgba->h, static_cast<const std::uint8_t*>(rgba->pixels),
                                            rgba->pitch, format);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return texture;
}

std::unique_ptr<Texture> ImageLoader::loadTexture(const std::string& assetPath) {
    const ImageOptions o = ImageOptions::parse(assetPath);
    auto bytes = AssetStore::readBytes(o.file);
    if (!bytes) return nullptr;
    auto texture = decode(bytes->data(), bytes->size(), endsWithSvg(o.file), o.width, o.height, o.format, assetPath);
    if (!texture) return nullptr;
    texture->setFilter(o.filter);
    texture->setReadable(o.readable);
    const size_t slash = o.file.find_last_of('/');
    texture->setName(o.file.substr(slash == std::string::npos ? 0 : slash + 1));
    return texture;
}

std::unique_ptr<Sprite> ImageLoader::loadSprite(const std::string& assetPath) {
    const ImageOptions o = ImageOptions::parse(assetPath);
    Ref<Texture> texture = AssetStore::load<Texture>(o.texturePath());
    if (!texture) return nullptr;
    const RectF whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    RectF r = o.rect.value_or(whole);
    // A rectangle reaching outside the image is cut to it.
    const float x0 = std::clamp(r.x, 0.0f, whole.width), y0 = std::clamp(r.y, 0.0f, whole.height);
    const float x1 = std::clamp(r.xMax(), 0.0f, whole.width), y1 = std::clamp(r.yMax(), 0.0f, whole.height);
    r = {x0, y0, x1 - x0, y1 - y0};
    auto sprite = Sprite::make(texture.get(), r, o.pivot, o.pixelsPerUnit);
    sprite->setName(texture->name());
    return sprite;
}

}  // namespace engine
