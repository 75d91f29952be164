#pragma once
// Fonts for interface text: files found through fontconfig by family name (default "DejaVu Sans",
// changeable), opened with SDL2_ttf at pixel sizes and kept open for reuse.
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Fonts {
public:
    /// The family used when a text names none (default "DejaVu Sans").
    static void setDefaultFamily(std::string family);
    static const std::string& defaultFamily();
    /// The font file fontconfig picks for the family ("" = the default family); "" when none.
    static std::string findFile(const std::string& family, bool bold);
    /// An open font of the family at a pixel size (clamped to 1..512); nullptr (logged once) when
    /// no font can be opened. Owned by Fonts.
    static TTF_Font* font(const std::string& family, int pixelSize, bool bold);
    /// Closes every font (they reopen on demand).
    static void reset();
    /// Closes every font and stops the text and font-finding libraries (program exit).
    static void shutdown();
};

}  // namespace engine
