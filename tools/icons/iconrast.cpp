// Rasterises an SVG icon into square PNGs: iconrast ICON.svg OUTDIR SIZE... writes
// OUTDIR/vantor-SIZE.png for each size.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Returns 2 for bad arguments and 1 for a failed read, rasterisation or write. The first failure
// ends the run, leaving PNGs of earlier sizes in place.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ICON.svg OUTDIR SIZE...\n", argv[0]);
        return 2;
    }
    std::error_code ec;
    // The error_code overload does not throw; an unusable directory shows up when the PNG is
    // saved.
    std::filesystem::create_directories(argv[2], ec);
    for (int i = 3; i < argc; ++i) {
        // atoi gives 0 for text without a leading number, which the range check rejects.
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 4096) {
            std::fprintf(stderr, "iconrast: bad size '%s'\n", argv[i]);
            return 2;
        }
        // Reopened for each size because loading consumes the stream.
        SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
        if (!rw) {
            std::fprintf(stderr, "iconrast: cannot read %s: %s\n", argv[1], SDL_GetError());
            return 1;
        }
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
        SDL_RWclose(rw);
        if (!s) {
            std::fprintf(stderr, "iconrast: cannot rasterise %s: %s\n", argv[1], SDL_GetError());
            return 1;
        }
        const std::string out = std::string(argv[2]) + "/vantor-" + std::to_string(size) + ".png";
        const int rc = IMG_SavePNG(s, out.c_str());
        // Freed before rc is tested, so the failure path releases it too.
        SDL_FreeSurface(s);
        if (rc != 0) {
            std::fprintf(stderr, "iconrast: cannot write %s: %s\n", out.c_str(), SDL_GetError());
            return 1;
        }
    }
    return 0;
}
