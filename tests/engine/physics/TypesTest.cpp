// Registration: physics components load from and save to scene data, clone with their fields, and
// physics materials load as assets.
#include <filesystem>
#include <fstream>

#include "PhysicsTestSupport.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneFile.h"

using namespace engine;
using namespace physicstest;

namespace {

// Loads a small JSON scene of bodies and colliders, then follows the data through the type
// registry, the live components and the physics world, a saved copy and a clone. SetUp writes one
// material file into a temporary folder and makes that folder the asset root, which is how the
// relative path in kScene finds it. The asset roots are static state, so TearDown puts the earlier
// ones back. The tests that load kScene run no physics steps, so positions are checked just as
// they were loaded or cloned.
class TypesTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        savedRoots_ = AssetStore::roots();
        // The process id keeps test processes running at the same time out of each other's folder,
        // which TearDown deletes.
        dir_ = std::filesystem::temp_directory_path() / ("physics-types-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "materials");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test can load it.
        std::ofstream(dir_ / "materials" / "bouncy.json") << R"({"Friction": 0.05, "Bounciness": 0.8})";
        AssetStore::setRoots({dir_.string()});
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        // The roots go back and the cache is emptied before the folder is removed, so later tests
        // don't start with a root that no longer exists.
        AssetStore::setRoots(savedRoots_);
        AssetStore::clearCache();
        std::filesystem::remove_all(dir_);
    }

    // The roots in force before the test, kept because setRoots replaces the whole list.
    std::vector<std::string> savedRoots_;
    std::filesystem::path dir_;
};

// Ground takes its material from a file and Crate gives its values inline, so both ways are
// covered. Ground alone names a layer, which lets a ray pick it out. Rail holds a closed
// three-point edge and a disabled circle.
const char* kScene = R"({"objects": [
  {"name": "Ground", "id": 1, "layer": 8, "components": [
     {"type": "PolygonCollider", "id": 2, "Paths": [[[-5, -1], [5, -1], [5, 0], [-5, 0]]],
      "Material": "materials/bouncy.json"}]},
  {"name": "Crate", "id": 3, "position": [0, 3, 0], "components": [
     {"type": "RigidBody", "id": 4, "BodyType": 1, "Mass": 4, "GravityScale": 0.5},
     {"type": "BoxCollider", "id": 5, "Size": [2, 1], "IsTrigger": true, "Offset": [0.5, 0],
      "MaterialValues": {"Friction": 0.2, "Bounciness": 0.1}}]},
  {"name": "Rail", "id": 6, "components": [
     {"type": "EdgeCollider", "id": 7, "Points": [[0, 5], [1, 5], [1, 6]], "Closed": true},
     {"type": "CircleCollider", "id": 8, "Radius": 0.25, "enabled": false}]}
]})";

TEST_F(TypesTest, EveryKindIsRegisteredWithItsFields) {
    const TypeRegistry& r = TypeRegistry::instance();
    // These are ASSERTs because the checks below dereference what find returns for these names.
    for (const char* name : {"RigidBody", "BoxCollider", "CircleCollider", "PolygonCollider", "EdgeCollider"})
        ASSERT_NE(r.find(name), nullptr) << name << " is registered";
    const TypeInfo* collider = r.find("Collider");
    ASSERT_NE(collider, nullptr) << "the base is registered";
    EXPECT_TRUE(collider->isAbstract()) << "the base cannot be added by itself";
    EXPECT_TRUE(r.find("BoxCollider")->isA(*collider)) << "kinds derive from the base";
    // The first four fields are expected on BoxCollider as well as its own Size, so the lookup has
    // to cover what the kind shares with the base.
    for (const char* field : {"IsTrigger", "Material", "MaterialValues", "Offset", "Size"})
        EXPECT_NE(r.find("BoxCollider")->field(field), nullptr) << "BoxCollider saves " << field;
    EXPECT_NE(r.find("PolygonCollider")->field("Paths"), nullptr) << "polygon paths are saved";
    EXPECT_NE(r.find("EdgeCollider")->field("Closed"), nullptr) << "the closed flag is saved";
    EXPECT_NE(r.find("RigidBody")->field("BodyType"), nullptr) << "the body type is saved";
}

TEST_F(TypesTest, SceneDataLoadsIntoTheWorld) {
    SceneFile::loadScene(scene(), Json::parse(kScene), "test scene");
    SceneObject* ground = scene().find("Ground");
    SceneObject* crate = scene().find("Crate");
    SceneObject* rail = scene().find("Rail");
    ASSERT_TRUE(ground && crate && rail) << "the objects loaded";

    auto* poly = ground->getComponent<PolygonCollider>();
    ASSERT_NE(poly, nullptr) << "the polygon collider loaded";
    EXPECT_EQ(poly->path(0).size(), 4u) << "with its path";
    ASSERT_TRUE(poly->material()) << "and its material asset";
    EXPECT_FLOAT_EQ(poly->effectiveMaterial().Bounciness, 0.8f) << "read from the material file";
    // The ray runs down x = 0 from y 10 to y -10. The crate's box (x -0.5 to 1.5, y 2.5 to 3.5)
    // and the rail's corner at (0, 5) lie on its way, so the layer mask is what singles out the
    // ground.
    RayHit hit = Physics::castRay({0, 10}, {0, -1}, 20, LayerMask::only(8));
    ASSERT_TRUE(hit) << "the loaded ground is in the world on its layer";
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f) << "at its loaded place";

    auto* rb = crate->getComponent<RigidBody>();
    auto* box = crate->getComponent<BoxCollider>();
    EXPECT_EQ(rb->bodyType(), BodyType::Kinematic) << "body type";
    EXPECT_FLOAT_EQ(rb->mass(), 4.0f) << "mass";
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f) << "gravity scale";
    EXPECT_TRUE(box->isTrigger()) << "trigger flag";
    EXPECT_EQ(box->size(), Vec2(2, 1)) << "size";
    EXPECT_EQ(box->offset(), Vec2(0.5f, 0)) << "offset";
    EXPECT_FLOAT_EQ(box->effectiveMaterial().Friction, 0.2f) << "own material values";
    // The crate stands at x 0 and its offset is 0.5, so the centre would be 0 if the offset were
    // loaded but not applied to the shape.
    EXPECT_NEAR(box->bounds().center().x, 0.5f, 1e-4f) << "the offset box is built where it belongs";

    auto* edge = rail->getComponent<EdgeCollider>();
    EXPECT_TRUE(edge->closed()) << "closed flag";
    EXPECT_EQ(edge->fixtureCount(), 1) << "a closed triangle is one chain fixture";
    EXPECT_FALSE(rail->getComponent<CircleCollider>()->inWorld()) << "a disabled collider stays out";
}

TEST_F(TypesTest, SavingAndCloningKeepTheFields) {
    SceneFile::loadScene(scene(), Json::parse(kScene), "test scene");
    SceneObject* crate = scene().find("Crate");
    const Json saved = SceneFile::save({crate});
    const Json& comps = saved["objects"][0]["components"];
    // Checked before the indexing below, which relies on the components being written in their
    // loaded order: the body at 0, the box at 1.
    ASSERT_EQ(comps.size(), 2u) << "both components are written";
    EXPECT_EQ(comps[0]["Mass"], 4.0) << "the mass is written";
    EXPECT_EQ(comps[1]["IsTrigger"], true) << "the trigger flag is written";

    SceneObject* copy = scene().clone(*crate, {10, 3, 0}, Quat(1, 0, 0, 0));
    auto* rb = copy->getComponent<RigidBody>();
    auto* box = copy->getComponent<BoxCollider>();
    EXPECT_EQ(rb->bodyType(), BodyType::Kinematic) << "the copy's body type";
    EXPECT_FLOAT_EQ(rb->mass(), 4.0f) << "the copy's mass";
    EXPECT_EQ(box->size(), Vec2(2, 1)) << "the copy's box size";
    EXPECT_TRUE(box->isTrigger()) << "the copy's trigger flag";
    // The copy's box covers x 9.5 to 11.5 and the original's -0.5 to 1.5, so each point lies in
    // one box only. Both boxes are triggers, so the query has to report triggers too.
    EXPECT_EQ(Physics::overlapPoint({10.5f, 3}), box) << "the copy is in the world at its own place";
    EXPECT_EQ(Physics::overlapPoint({0.5f, 3}), crate->getComponent<BoxCollider>()) << "the original stays";
}

}  // namespace
