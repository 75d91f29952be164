// The weapon data: every template under templates/weapons loads without a complaint, the twelve
// slots have the parts the game expects, explosions carry a stamp and damage triggers, and every
// picture and template they name exists.
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "game/weapons/BulletCollision2D.h"
#include "game/weapons/BulletController.h"
#include "game/weapons/CallSkillController.h"
#include "game/weapons/WeaponCatalog.h"
#include "game/weapons/WeaponController.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace {

namespace fs = std::filesystem;

// Checks the weapon data from two sides: as raw JSON read from the source assets, and as templates
// loaded through the asset store. The helpers list the template files and walk their JSON trees to
// collect asset paths, components and tags. The tests then compare these and the loaded objects
// with what the weapon code relies on, such as mass, disabled colliders and trigger flags. Helper
// results are relative to the asset folder, the form that load() and readJson() both take.
fs::path assetDir() { return fs::path(VANTOR_SOURCE_ASSETS); }

// Looks at the .json files directly in the folder and does not descend into subfolders.
std::vector<std::string> weaponTemplates() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(assetDir() / "templates/weapons"))
        if (e.path().extension() == ".json") out.push_back("templates/weapons/" + e.path().filename().string());
    // Directory iteration has no fixed order; sorting makes failures appear in the same order on
    // every run.
    std::sort(out.begin(), out.end());
    return out;
}

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(assetDir() / path);
    // With exceptions switched off, a missing or malformed file gives a discarded value instead of
    // a throw, and callers can test it with is_discarded().
    return nlohmann::json::parse(in, nullptr, false);
}

/// Every string value of the file that names an asset ("sprites/...", "templates/...", "ui/...").
void assetPaths(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // rfind(prefix, 0) == 0 is a starts-with test. Anything from a '?' on is cut off, so
        // "sprites/a.png?x" is stored as "sprites/a.png"; without a '?' the whole string is kept.
        for (const char* prefix : {"sprites/", "templates/", "ui/"})
            if (s.rfind(prefix, 0) == 0) out.insert(s.substr(0, s.find('?')));
    } else if (j.is_structured()) {
        // Iterating a JSON object yields its values, so paths used as keys are not collected.
        for (const auto& v : j) assetPaths(v, out);
    }
}

/// Components of a type anywhere in the file's hierarchy.
void componentsOf(const nlohmann::json& object, const std::string& type, std::vector<nlohmann::json>& out) {
    // A missing "components" or "children" entry reads as an empty array, which is also what ends
    // the recursion at a leaf.
    for (const auto& c : object.value("components", nlohmann::json::array()))
        if (c.value("type", "") == type) out.push_back(c);
    for (const auto& ch : object.value("children", nlohmann::json::array())) componentsOf(ch, type, out);
}
void tagsOf(const nlohmann::json& object, std::set<std::string>& out) {
    // An object without a tag counts as "Untagged", and repeated tags collapse in the set.
    out.insert(object.value("tag", "Untagged"));
    for (const auto& ch : object.value("children", nlohmann::json::array())) tagsOf(ch, out);
}

using WeaponTemplatesTest = WeaponFixture;

TEST_F(WeaponTemplatesTest, EveryTemplateLoadsWithoutComplaint) {
    const std::vector<std::string> files = weaponTemplates();
    // Also stops the test from passing with nothing checked when the folder is empty.
    ASSERT_GE(files.size(), 13u) << "expected the twelve slots and the dot at least";
    for (const std::string& f : files) {
        // A new capture for each file ties every logged line to the template being loaded; any
        // level other than Info counts as a complaint.
        engine::Log::Capture capture;
        auto t = load(f);
        EXPECT_TRUE(t && t->root()) << f << " loads";
        for (const auto& line : capture.lines()) {
            if (line.level == engine::LogLevel::Info) continue;
            ADD_FAILURE() << f << " logged while loading: " << line.text;
        }
    }
}

TEST_F(WeaponTemplatesTest, EveryNamedAssetExists) {
    for (const std::string& f : weaponTemplates()) {
        // One set per file, so a path used several times is reported once for that file.
        std::set<std::string> paths;
        assetPaths(readJson(f), paths);
        for (const std::string& p : paths) EXPECT_TRUE(fs::exists(assetDir() / p)) << f << " names " << p << ", which should exist";
    }
    // Picture names are built from the slot number: slot 3 needs ui/weapons/slot3.svg and
    // ui/weapons/slot3_locked.svg.
    for (int i = 0; i < WeaponCatalog::SlotCount; ++i)
        for (const std::string suffix : {"", "_locked"}) {
            const std::string p = "ui/weapons/slot" + std::to_string(i) + suffix + ".svg";
            EXPECT_TRUE(fs::exists(assetDir() / p)) << "weapon-bar picture " << p << " should exist";
        }
}

TEST_F(WeaponTemplatesTest, SlotsHaveTheirParts) {
    std::set<std::string> skills;
    std::set<std::string> explosionsSeen;
    for (int i = 0; i < WeaponCatalog::SlotCount; ++i) {
        const std::string path = "templates/weapons/Slot" + std::to_string(i) + ".json";
        auto t = load(path);
        // Fatal, because everything below dereferences the root.
        ASSERT_TRUE(t && t->root()) << path;
        engine::SceneObject* root = t->root();
        // A slot is either a skill or a launched weapon. Skill slots are checked for their effect
        // entries only and leave the loop early, as they need none of the parts below.
        if (auto* skill = root->getComponent<CallSkillController>()) {
            skills.insert(skill->type);
            EXPECT_GE(skill->weapons.size(), 5u) << path << ": the skill's five effect entries";
            for (size_t k = 0; k < skill->weapons.size(); ++k) EXPECT_TRUE(skill->weapons[k]) << path << " weapons[" << k << "]";
            continue;
        }
        EXPECT_EQ(root->tag(), "Bullet") << path << ": launched weapons are tagged Bullet";
        auto* rb = root->getComponent<engine::RigidBody>();
        ASSERT_NE(rb, nullptr) << path << ": a RigidBody";
        // Gravity scale and box are the resting state that firing changes: the shot sets the scale
        // to 1 and enables the box.
        EXPECT_FLOAT_EQ(rb->gravityScale(), 0.0f) << path << ": no gravity in the hand";
        EXPECT_FLOAT_EQ(rb->mass(), 1.0f) << path << ": mass 1, so the force is the launch velocity";
        auto* box = root->getComponentInChildren<engine::BoxCollider>(true);
        ASSERT_NE(box, nullptr) << path << ": a box collider";
        EXPECT_FALSE(box->enabled()) << path << ": the box stays off until fired";
        auto* w = root->getComponent<WeaponController>();
        ASSERT_NE(w, nullptr) << path << ": a WeaponController";
        EXPECT_TRUE(w->pointTemplate) << path << ": the dot template";
        EXPECT_NE(root->getComponent<BulletController>(), nullptr) << path << ": a BulletController";
        auto* b = root->getComponentInChildren<BulletCollision2D>(true);
        ASSERT_NE(b, nullptr) << path << ": a BulletCollision2D";
        // Compares two truth values, so it fails both for a child without the flag and for a root
        // that has it.
        EXPECT_EQ(b->_DestroyParent, &b->object() != root) << path << ": _DestroyParent exactly when on a child";
        EXPECT_TRUE(b->explosion) << path << ": an explosion";
        explosionsSeen.insert(b->explosion->root() ? b->explosion->root()->name() : "");
    }
    for (const char* s : {"Bomb", "Teleport", "Health", "Swap"}) EXPECT_TRUE(skills.count(s)) << "some slot holds " << s;
    // Names are collected in a set, so two weapons sharing an explosion would count once. Eight
    // explosions and the four skills above account for all twelve slots.
    EXPECT_EQ(explosionsSeen.size(), 8u) << "each launched weapon has an explosion of its own";
}

TEST_F(WeaponTemplatesTest, ExplosionsStampAndHurt) {
    std::set<std::string> stampShapes;
    for (const std::string& f : weaponTemplates()) {
        const nlohmann::json j = readJson(f);
        ASSERT_FALSE(j.is_discarded()) << f << " is JSON";
        // On a const JSON value operator[] requires the key to exist, so every template file needs
        // a top-level "object".
        const nlohmann::json& root = j["object"];
        std::vector<nlohmann::json> stamps;
        componentsOf(root, "Quarn_ExplosionStamp", stamps);
        // Slots, the dot and other templates without a stamp are not explosions and are left out.
        if (stamps.empty()) continue;
        std::set<std::string> tags;
        tagsOf(root, tags);
        const bool hurts = tags.count("Explosion_Bazoo") || tags.count("Explosion_Poison");
        EXPECT_TRUE(hurts) << f << ": an explosion carries damage triggers";
        for (const auto& s : stamps) {
            EXPECT_TRUE(s.contains("StampTex")) << f << ": a stamp texture";
            // 256 is bit 8 alone, the layer the fixture's ground uses. The default of -1 makes a
            // stamp without "Layers" fail.
            EXPECT_EQ(s.value("Layers", -1), 256) << f << ": stamps cut the terrain layer only";
            EXPECT_GT(s.value("Hardness", 0.0), 0.0) << f << ": a hardness";
            stampShapes.insert(s.value("StampTex", ""));
        }
        std::vector<nlohmann::json> rings;
        componentsOf(root, "CircleCollider", rings);
        // A ring that does not state IsTrigger counts as solid and fails.
        for (const auto& r : rings) EXPECT_TRUE(r.value("IsTrigger", false)) << f << ": damage rings are triggers";
    }
    // Counted over all files together, so explosions may share a texture as long as three
    // different ones remain.
    EXPECT_GE(stampShapes.size(), 3u) << "round, jagged and long craters";
}

}  // namespace
