/*
 * Turns a family name and weight into a font file through fontconfig, then opens that file with
 * SDL_ttf at a pixel size. Both steps share one function-local state that remembers file lookups
 * and open fonts. A font request resolves the file first, starts SDL_ttf if it is not running, and
 * opens the file only when the cache has no match. The cache owns the fonts, so a returned pointer
 * is good only until the cache is emptied.
 */
#include "engine/ui/Fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct FontState {
    std::string family = "DejaVu Sans";
    std::map<std::pair<std::string, bool>, std::string> files;
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> open;
    std::set<std::string> warned;
};

FontState& st() {
    static FontState s;
    return s;
}

bool startTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    Log::error(std::string("text cannot start: ") + TTF_GetError());
    return false;
}

}  // namespace

void Fonts::setDefaultFamily(std::string family) { st().family = family.empty() ? "DejaVu Sans" : std::move(family); }

const std::string& Fonts::defaultFamily() { return st().family; }

std::string Fonts::findFile(const std::string& familyIn, bool bold) {
    const std::string family = familyIn.empty() ? st().family : familyIn;
    const auto key = std::make_pair(family, bold);
    if (auto it = st().files.find(key); it != st().files.end()) return it->second;
    std::string file;
    if (FcInit()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* path = nullptr;
            // The path belongs to the match pattern, so it is copied into a string before that
            // pattern is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    if (file.empty() && st().warned.insert(family).second) Log::error("no font found for '" + family + "'");
    // An empty result is stored too, so a family without a font is not searched for again until
    // shutdown() clears the map.
    st().files[key] = file;
    return file;
}

TTF_Font* Fonts::font(const std::string& family, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const std::string file = findFile(family, bold);
    if (file.empty() || !startTtf()) return nullptr;
    // Keyed by file, not family, so two names that resolve to the same file share one open font.
    const auto key = std::make_tuple(file, pixelSize, bold);
    if (auto it = st().open.find(key); it != st().open.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) {
        if (st().warned.insert(file).second) Log::error("font '" + file + "' cannot be opened: " + TTF_GetError());
        return nullptr;
    }
    // A family without a bold face still gets bold text.
    if (bold && file == findFile(family, false)) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    // Many sizes come and go while windows resize; keep the set small.
    if (st().open.size() >= 48) reset();
    // Stored after any reset() above, so the new font survives it. Fonts handed out earlier do
    // not, so callers must not hold one across another font() call.
    st().open[key] = f;
    return f;
}

void Fonts::reset() {
    for (auto& [key, f] : st().open) TTF_CloseFont(f);
    st().open.clear();
}

void Fonts::shutdown() {
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit().
    reset();
    st().files.clear();
    if (TTF_WasInit()) TTF_Quit();
    // Releases fontconfig's caches, which are only kept while it is initialised.
    FcFini();
}

}  // namespace engine
