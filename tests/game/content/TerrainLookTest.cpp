// How destruction reads on screen: every map's terrain carries a burnt-rim copy drawn behind it,
// and each launched weapon cuts a crater of its own shape whose soft outer band leaves that rim.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/data/AssetStore.h"
#include "engine/render/Texture.h"
#include "tests/game/content/ContentFixture.h"

namespace {

// Reads map and weapon templates as plain JSON and checks what their crater and rim effect depends
// on. The helpers walk the object tree through listOf, so an object without children or components
// simply ends the walk. The first test finds the terrain of each map and inspects the rim among
// its direct children. The second collects the stamps of each explosion, loads their textures and
// sorts the pixels by alpha, while one map kept across the whole loop records which explosions use
// which texture.
class TerrainLookTest : public ContentFixture {};

/// The array under key, or an empty one (a reference that lives as long as o).
const nlohmann::json& listOf(const nlohmann::json& o, const char* key) {
    // The empty array is static because a reference to it is returned; a plain local would be gone
    // before the caller iterates over it.
    static const nlohmann::json none = nlohmann::json::array();
    const auto it = o.find(key);
    return it != o.end() && it->is_array() ? *it : none;
}

const char* const MapTemplates[] = {
    "templates/maps/Cream.json",    "templates/maps/Cookie.json", "templates/maps/Cake.json",
    "templates/maps/Lollipop.json", "templates/maps/Donut.json",  "templates/maps/Icecream.json",
    "templates/usermaps/UserMap.json",
};

const char* const Explosions[] = {
    "templates/weapons/ExplosionBazooka.json", "templates/weapons/ExplosionGrenade.json",
    "templates/weapons/ExplosionMortar.json",  "templates/weapons/ExplosionBomb.json",
    "templates/weapons/ExplosionCluster.json", "templates/weapons/ExplosionBomblet.json",
    "templates/weapons/ExplosionPellet.json",  "templates/weapons/ExplosionFlame.json",
    "templates/weapons/ExplosionPoison.json",  "templates/weapons/DrillerBore.json",
};

// Depth first, with the object itself tested before its children, so the outermost match on a
// branch wins. The result points into o, so the document must outlive it.
const nlohmann::json* findTagged(const nlohmann::json& o, const std::string& tag) {
    if (o.value("tag", "") == tag) return &o;
    for (const auto& c : listOf(o, "children"))
        if (const nlohmann::json* f = findTagged(c, tag)) return f;
    return nullptr;
}

const nlohmann::json* component(const nlohmann::json& o, const std::string& type) {
    for (const auto& c : listOf(o, "components"))
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Appends copies rather than pointers, so a caller may pass part of a temporary document, as the
// crater test does with the result of readJson.
void stampsOf(const nlohmann::json& o, std::vector<nlohmann::json>& out) {
    for (const auto& c : listOf(o, "components"))
        if (c.value("type", "") == "Quarn_ExplosionStamp") out.push_back(c);
    for (const auto& c : listOf(o, "children")) stampsOf(c, out);
}

}  // namespace

TEST_F(TerrainLookTest, EveryTerrainHasABurntRimCopyBehindItOffTheTerrainLayer) {
    for (const char* path : MapTemplates) {
        SCOPED_TRACE(path);
        const nlohmann::json j = readJson(path);
        const nlohmann::json* terrain = findTagged(j["object"], "Map");
        ASSERT_NE(terrain, nullptr) << "expected a terrain tagged \"Map\"";
        const nlohmann::json* rim = nullptr;
        for (const auto& c : listOf(*terrain, "children"))
            if (component(c, "TerrainRim")) rim = &c;
        ASSERT_NE(rim, nullptr) << "expected a child of the terrain with a TerrainRim, so split pieces carry it";
        EXPECT_NE(component(*rim, "SpriteRenderer"), nullptr) << "expected the rim to draw with a sprite renderer";
        // Counters and queries of the terrain look at layer 8; the copy is a drawing only.
        EXPECT_NE(rim->value("layer", 0), 8) << "expected the rim off the terrain layer";
        // A missing SortingOffset reads as -1 and passes; a stored value of 0 or more fails.
        EXPECT_LT(component(*rim, "TerrainRim")->value("SortingOffset", -1), 0) << "expected the rim behind the terrain";
        EXPECT_EQ(component(*rim, "SpriteRenderer")->count("sprite"), 0u)
            << "expected no sprite of its own: the terrain's is copied once it has a mask";
    }
}

TEST_F(TerrainLookTest, CratersDifferByWeaponAndHaveASoftBandForTheRim) {
    // Keyed by texture path, so two weapons sharing a stamp make one entry and the map's size
    // counts distinct craters.
    std::map<std::string, std::set<std::string>> weaponsOfStamp;
    for (const char* path : Explosions) {
        SCOPED_TRACE(path);
        std::vector<nlohmann::json> stamps;
        stampsOf(readJson(path)["object"], stamps);
        ASSERT_FALSE(stamps.empty()) << "expected a crater stamp";
        for (const nlohmann::json& s : stamps) {
            const std::string tex = s.value("StampTex", "");
            weaponsOfStamp[tex].insert(path);
            engine::Texture* t = engine::AssetStore::load<engine::Texture>(tex).get();
            ASSERT_NE(t, nullptr) << "expected the stamp " << tex << " to load";
            // Alpha 250 and up counts as core, 20 to 249 as band, and fainter pixels as neither.
            // With 1000 core pixels the band needs at least 251, since the comparison with a
            // quarter is strict.
            int solid = 0, band = 0;
            for (const engine::Pixel32& p : t->getPixels32()) {
                if (p.a >= 250) ++solid;
                else if (p.a >= 20) ++band;
            }
            EXPECT_GT(solid, 0) << tex << ": expected a solid core that cuts through";
            // The band is what stays partly solid after the cut and shows the rim.
            EXPECT_GT(band, solid / 4) << tex << ": expected a soft outer band at least a quarter of the core";
        }
    }
    // If each of the ten templates has one stamp, a single pair may share a texture and still
    // leave 9 entries; a second shared pair gives 8 and fails.
    EXPECT_GE(weaponsOfStamp.size(), 9u) << "expected nearly every weapon to cut a crater shape of its own";
}
