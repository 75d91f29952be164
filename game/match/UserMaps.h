#pragma once
// Maps made from the player's own PNG files: every PNG with transparency in the "maps" folder
// beside the stored-settings file becomes a map after the six built-in ones. Its pixels of alpha
// 128 or more are solid terrain; the image is resampled to the built-in maps' field (at most
// FieldWidth x FieldHeight world units at PixelsPerUnit, its ground at the field's bottom) and
// built from the template UserMap.json, whose terrain takes its alpha from the sprite set here
// before the terrain's first tick. Files that cannot be maps are logged once per scan, with the
// reason, and left out.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

class UserMaps {
public:
    /// Least image size accepted, pixels.
    static constexpr int MinWidth = 256;
    static constexpr int MinHeight = 128;
    /// Longest side accepted, pixels (the engine's own image limit applies too).
    static constexpr int MaxSide = 4096;
    /// Map index (Setting::IndexMap) of the first user map, after the six built-in maps.
    static constexpr int FirstIndex = 6;
    /// User maps listed at most; further files (in name order) are left out, logged.
    static constexpr int MaxMaps = 24;
    /// The terrain fits inside this box, world units, like the built-in 2048x1024 maps at 50 ppu.
    static constexpr float FieldWidth = 40.96f;
    static constexpr float FieldHeight = 20.48f;
    static constexpr float PixelsPerUnit = 50.0f;
    /// Alpha at which a pixel is solid.
    static constexpr std::uint8_t SolidAlpha = 128;
    /// Longest side of a menu preview, pixels.
    static constexpr int PreviewSide = 512;
    /// The base template of every user map.
    static constexpr const char* TemplatePath = "templates/usermaps/UserMap.json";

    /// One accepted map.
    struct Entry {
        std::string name;                   ///< file stem, shown in the menu
        std::string file;                   ///< full path of the PNG
        int width = 0;                      ///< image size, pixels
        int height = 0;
        engine::Ref<engine::Sprite> preview;  ///< the picture, at most PreviewSide a side
    };

    /// The user's map folder: the stored-settings file's folder + "/maps/".
    static std::filesystem::path Folder();
    /// Reads the folder again (decoded images are reused while a file is unchanged) and returns
    /// the accepted maps sorted by name, at most MaxMaps.
    static const std::vector<Entry>& Scan();
    /// The maps of the last scan.
    static const std::vector<Entry>& List();
    /// Number of maps of the last scan.
    static int Count();

    /// Why bytes cannot be a map ("" when they can); width and height are set once known.
    static std::string Refusal(const std::vector<std::uint8_t>& bytes, int& width, int& height);
    /// Why a decoded image cannot be a map: no transparent or no solid pixel ("" when it can).
    static std::string RefusalOfPixels(const engine::Texture& image);

    /// Terrain image size after scaling an image of width x height to the field, pixels.
    static void FieldPixels(int width, int height, int& outWidth, int& outHeight);
    /// The image resampled to outWidth x outHeight (area average when shrinking, bilinear when
    /// growing; colours weighted by alpha so clear pixels do not tint edges).
    static std::unique_ptr<engine::Texture> Resample(const engine::Texture& image, int outWidth, int outHeight);
    /// Anchor pixels that pin the terrain in place: up to three at the bottom of each island of
    /// solid pixels (4-connected) of at least minPixels, largest islands first, at most maxAnchors.
    struct Pixel {
        int x = 0;
        int y = 0;
    };
    static std::vector<Pixel> Anchors(const engine::Texture& terrain, int minPixels = 1500, int maxAnchors = 48);

    /// Creates user map `index` of the last scan in the scene at the origin; nullptr (logged) when
    /// the map, its file or the template cannot be had.
    static engine::SceneObject* Build(engine::Scene& scene, int index);

    /// Forgets the list and every decoded image (tests).
    static void Reset();
};
