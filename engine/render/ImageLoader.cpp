#include "engine/render/ImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// A length attribute of the root svg element in pixels ("100", "100px", "10mm", ...); <0 when absent.
double svgLength(const std::string& tag, const std::string& name) {
    const std::string key = name + "=";
    size_t at = 0;
    while ((at = tag.find(key, at)) != std::string::npos) {
        if (at > 0 && !std::isspace(static_cast<unsigned char>(tag[at - 1]))) {
            at += key.size();
            continue;
        }
        size_t v = at + key.size();
        if (v >= tag.size() || (tag[v] != '"' && tag[v] != '\'')) return -1;
        const char quote = tag[v++];
        const size_t end = tag.find(quote, v);
        if (end == std::string::npos) return -1;
        const std::string text = tag.substr(v, end - v);
        char* rest = nullptr;
        double value = std::strtod(text.c_str(), &rest);
        std::string unit(rest ? rest : "");
        unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }), unit.end());
        if (unit == "mm") value *= 96.0 / 25.4;
        else if (unit == "cm") value *= 96.0 / 2.54;
        else if (unit == "in") value *= 96.0;
        else if (unit == "pt") value *= 96.0 / 72.0;
        else if (unit == "%") return -1;  // relative to a viewport we do not have: use the viewBox
        return value;
    }
    return -1;
}

}  // namespace

bool ImageLoader::declaredSize(const std::uint8_t* b, size_t n, bool svg, double& width, double& height) {
    if (svg) {
        const std::string text(reinterpret_cast<const char*>(b), std::min<size_t>(n, 65536));
        const size_t start = text.find("<svg");
        if (start == std::string::npos) return false;
        const size_t end = text.find('>', start);
        const std::string tag = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        width = svgLength(tag, "width");
        height = svgLength(tag, "height");
        if (width < 0 || height < 0) {
            const size_t vb = tag.find("viewBox=");
            if (vb == std::string::npos || vb + 9 >= tag.size()) return false;
            double x = 0, y = 0, w = 0, h = 0;
            if (std::sscanf(tag.c_str() + vb + 9, "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &x, &y, &w, &h) != 4) return false;
            if (width < 0) width = w;
            if (height < 0) height = h;
        }
        return std::isfinite(width) && std::isfinite(height);
    }
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 24 && std::equal(png, png + 8, b)) {
        width = bigEndian32(b + 16);
        height = bigEndian32(b + 20);
        return true;
    }
    if (n >= 10 && (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0)) {
        width = b[6] | (b[7] << 8);
        height = b[8] | (b[9] << 8);
        return true;
    }
    if (n >= 26 && b[0] == 'B' && b[1] == 'M') {
        auto le32 = [&](size_t i) { return std::int32_t(b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (std::uint32_t(b[i + 3]) << 24)); };
        width = std::abs(static_cast<double>(le32(18)));
        height = std::abs(static_cast<double>(le32(22)));
        return true;
    }
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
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
    double w = 0, h = 0;
    if (declaredSize(bytes, size, svg, w, h)) {
        // A requested raster size wins; one side given scales the other with the image's shape.
        if (svg && width > 0 && height > 0) w = width, h = height;
        else if (svg && width > 0) h = w > 0 ? h * width / w : h, w = width;
        else if (svg && height > 0) w = h > 0 ? w * height / h : w, h = height;
        if (w > MaxSide || h > MaxSide) {
            Log::error("image '" + label + "' is " + std::to_string(static_cast<long long>(w)) + "x" +
                       std::to_string(static_cast<long long>(h)) + " pixels, more than " + std::to_string(MaxSide) +
                       " a side; refused");
            return nullptr;
        }
    } else if (svg && (width > MaxSide || height > MaxSide)) {
        Log::error("image '" + label + "' asks for " + std::to_string(width) + "x" + std::to_string(height) +
                   " pixels, more than " + std::to_string(MaxSide) + " a side; refused");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return nullptr;
    SDL_Surface* surface = nullptr;
    if (svg)
        surface = (width > 0 || height > 0) ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
    else
        surface = IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!surface) {
        Log::error("image '" + label + "' cannot be decoded: " + SDL_GetError());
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
