// The match components' field tables: the values a match scene saves reach the components, and
// their controls can be bound by name.
#include <string>

#include "MatchFixture.h"
#include "engine/data/TypeRegistry.h"

// Covers the two ways data and controls reach the match components by name. The first test writes
// a scene file, loads it and compares the fields of the controller and the manager with the saved
// values, including references to other objects and to templates. The second asks the type
// registry for the methods that controls bind to, then sends one of them as a message to show that
// the name leads to the real call.
class MatchFields : public MatchFixture {};

TEST_F(MatchFields, SceneValuesReachTheComponents) {
    // The scene's listMap names Flat.json, which SetUp does not write, so the map must be made
    // here.
    writeFlatMap();
    // writeAsset opens an ofstream, which does not create missing folders.
    std::filesystem::create_directories(dir_ / "scenes");
    // Plain numbers in the object fields are ids within this file: pauseDialog 1 is the object
    // with id 1, which is inactive and must still be found. The zones are linked the same way,
    // with ids 2 to 4.
    writeAsset("scenes/MatchFields.json", R"({"objects": [
      {"name": "Pause", "id": 1, "active": false},
      {"name": "ZoneTop", "id": 2}, {"name": "ZoneLeft", "id": 3}, {"name": "ZoneRight", "id": 4},
      {"name": "GameController", "components": [
        {"type": "VantorGameController",
         "listPlayer": ["templates/test/Green.json", "templates/test/Blue.json"],
         "listMap": ["templates/test/Flat.json"],
         "listTurnImage": ["templates/test/MarkerRight.json", "templates/test/MarkerLeft.json"],
         "isClick": 2, "isClickLeft": 3, "isClickRight": 4,
         "typeGame": 1, "numberPlayer": 4, "indexMap": 0, "level": 3, "pauseDialog": 1},
        {"type": "GameManager", "listGun": ["templates/test/Weapon.json"], "collisionMask": 256}]}]})");
    ASSERT_TRUE(scene().loadNow("MatchFields")) << "expected the scene to load";
    auto* c = scene().findComponent<VantorGameController>();
    auto* m = scene().findComponent<GameManager>();
    ASSERT_NE(c, nullptr) << "expected the controller loaded";
    ASSERT_NE(m, nullptr) << "expected the battlefield manager loaded";
    EXPECT_EQ(c->typeGame, 1) << "typeGame";
    EXPECT_EQ(c->numberPlayer, 4) << "numberPlayer";
    EXPECT_EQ(c->indexMap, 0) << "indexMap";
    EXPECT_EQ(c->level, 3) << "level";
    ASSERT_EQ(c->listPlayer.size(), 2u) << "listPlayer";
    // Checks the second entry, so a list loaded in the wrong order fails as well as one with the
    // wrong templates.
    EXPECT_EQ(c->listPlayer[1].get(), load("templates/test/Blue.json").get()) << "listPlayer entry 1";
    EXPECT_EQ(c->listMap.size(), 1u) << "listMap";
    EXPECT_EQ(c->listTurnImage.size(), 2u) << "listTurnImage";
    ASSERT_NE(c->pauseDialog.get(), nullptr) << "pauseDialog";
    EXPECT_EQ(c->pauseDialog->name(), "Pause") << "pauseDialog";
    // Tests all three links before the names below are read through them.
    ASSERT_TRUE(c->isClick && c->isClickLeft && c->isClickRight) << "expected the three aiming zones";
    EXPECT_EQ(c->isClickLeft->name(), "ZoneLeft") << "isClickLeft";
    EXPECT_EQ(m->listGun.size(), 1u) << "listGun";
    EXPECT_EQ(m->collisionMask.value, 256) << "collisionMask";
}

TEST_F(MatchFields, ControlsAreBindable) {
    auto& types = engine::TypeRegistry::instance();
    const engine::TypeInfo* controller = types.find("VantorGameController");
    const engine::TypeInfo* manager = types.find("GameManager");
    ASSERT_NE(controller, nullptr) << "expected the controller registered";
    ASSERT_NE(manager, nullptr) << "expected the battlefield manager registered";
    for (const char* op : {"ClickTime", "GamePause", "ChangeTurn", "MoveCameraToObj", "GetCountNumPlayer",
                           "SetMyTurnForObj"}) {
        const engine::MethodInfo* m = controller->method(op);
        ASSERT_NE(m, nullptr) << "expected VantorGameController." << op << " registered";
        EXPECT_TRUE(m->isOperation) << "expected " << op << " bindable";
    }
    const engine::MethodInfo* use = manager->method("UseGun");
    ASSERT_NE(use, nullptr) << "expected GameManager.UseGun registered";
    // UseGun must also be marked as taking an argument, because the slot number has to travel with
    // the binding.
    EXPECT_TRUE(use->isOperation && use->takesArgument) << "expected UseGun bindable with a slot";

    // Bound by name, the end-turn control acts like the call.
    auto* c = scene().createObject("GameController")->addComponent<VantorGameController>();
    // Gives the new controller one frame before its state is set by hand, so first-frame set-up
    // cannot run after the message.
    frame();
    c->checkHit = true;
    // The message goes to the object, not the component, so the method is found by its name alone.
    // No frame follows, so the change of turn must have begun when the call returns.
    c->object().sendMessage("ClickTime");
    EXPECT_TRUE(c->gameState.IsChangding) << "expected ClickTime by name to start a change of turn";
}
