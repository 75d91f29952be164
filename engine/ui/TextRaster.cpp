/*
 * Renders text with SDL_ttf into a surface and copies it into an engine texture, or only reports
 * its size. Both paths get their font from Fonts, and both give an empty result when there is no
 * text or no font. Surfaces are freed here, while the font stays with Fonts.
 */
#include "engine/ui/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/ui/Fonts.h"

namespace engine {

namespace {
SDL_Surface* rasterise(std::string_view text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    TTF_Font* font = Fonts::font(style.family, style.pixelSize, style.bold);
    if (!font) return nullptr;
    // The font object is shared through the cache and keeps its last alignment, so it is set
    // before each render.
    TTF_SetFontWrappedAlign(font, style.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                  : style.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                     : TTF_WRAPPED_ALIGN_LEFT);
    // A string_view need not end in a zero byte, which SDL_ttf requires, hence the copy.
    const std::string s(text);
    return TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), SDL_Color{255, 255, 255, 255},
                                          static_cast<Uint32>(std::max(style.wrapWidth, 0)));
}
}  // namespace

std::unique_ptr<Texture> TextRaster::render(std::string_view text, const TextStyle& style) {
    SDL_Surface* surface = rasterise(text, style);
    if (!surface) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return nullptr;
    SDL_LockSurface(rgba);
    // The pitch is passed along because surface rows may be longer than width times four bytes.
    auto t = Texture::fromTopDownRgba(rgba->w, rgba->h, static_cast<const std::uint8_t*>(rgba->pixels), rgba->pitch,
                                      TextureFormat::RGBA8);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    t->setName("text");
    return t;
}

Vec2 TextRaster::measure(std::string_view text, const TextStyle& style) {
    if (text.empty()) return Vec2(0.0f);
    // One unwrapped line can be sized from font metrics alone. Wrapped or multi-line text is
    // rasterised so that line breaking matches render().
    if (style.wrapWidth <= 0 && text.find('\n') == std::string_view::npos) {
        TTF_Font* font = Fonts::font(style.family, style.pixelSize, style.bold);
        if (!font) return Vec2(0.0f);
        int w = 0, h = 0;
        const std::string s(text);
        if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return Vec2(0.0f);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    SDL_Surface* surface = rasterise(text, style);
    if (!surface) return Vec2(0.0f);
    const Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    return size;
}

}  // namespace engine
