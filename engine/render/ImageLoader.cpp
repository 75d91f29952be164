#include "engine/render/ImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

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
}  // namespace

std::unique_ptr<Texture> ImageLoader::decode(const std::uint8_t* bytes, size_t size, bool svg, int width, int height,
                                             TextureFormat format, const std::string& label) {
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
