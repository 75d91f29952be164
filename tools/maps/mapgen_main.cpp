// vantor-mapgen: writes the six candy maps' pictures (terrain, hardness, backdrop, previews).
//
//   vantor-mapgen OUTDIR [--seed N] [--only NAME]
//
// The same seed always gives byte-identical files. Prints each map's highest ground row.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MapGenerator.h"
#include "MapTheme.h"

// Returns 0 on success, 1 if writing a map failed, and 2 for bad arguments or an unknown map name.
int main(int argc, char** argv) {
    std::string dir;
    std::string only;
    std::uint32_t seed = mapgen::DefaultSeed;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A trailing --seed or --only without a value fails this test and, because of its dash,
        // ends in the usage message, as does a second directory.
        if (a == "--seed" && i + 1 < argc) {
            // strtoul stops at the first non-digit, so "12x" gives 12 and "abc" gives seed 0
            // without an error.
            seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (!a.empty() && a[0] != '-' && dir.empty()) {
            dir = a;
        } else {
            std::fprintf(stderr, "usage: vantor-mapgen OUTDIR [--seed N] [--only NAME]\n");
            return 2;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: vantor-mapgen OUTDIR [--seed N] [--only NAME]\n");
        return 2;
    }
    bool ok = true;
    bool any = false;
    for (const std::string& name : mapgen::MapNames()) {
        // An empty filter selects every map; otherwise the name must match exactly, including
        // case.
        if (!only.empty() && name != only) continue;
        any = true;
        const mapgen::MapSet set = mapgen::GenerateMap(name, seed);
        // The write comes before && ok so that one failed map doesn't stop later ones from being
        // written.
        ok = mapgen::WriteMapSet(set, dir) && ok;
        std::printf("%s: highest ground row %d (%.2f units above the image centre)\n", name.c_str(), set.highestGround,
                    (set.highestGround + 1 - mapgen::MapHeight / 2) / mapgen::MapPixelsPerUnit);
    }
    // Reached with any still false when --only matched no name, so nothing was generated.
    if (!any) {
        std::fprintf(stderr, "vantor-mapgen: no map named '%s'\n", only.c_str());
        return 2;
    }
    return ok ? 0 : 1;
}
