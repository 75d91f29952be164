// The match scene as shipped: the controller's scene values and lists, every button bound to an
// operation that exists, the weapon bar's twelve slots, the panels, and the interface layout at
// three phone-like window sizes (sizes, overlaps, the aiming zones around the bottom buttons).
#include <algorithm>
#include <map>

#include "ContentFixture.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/camera/ViewportAnchor.h"
#include "game/match/GameManager.h"
#include "game/match/VantorGameController.h"
#include "game/ui/GameOverController.h"
#include "game/ui/PauseController.h"
#include "game/ui/VantorUIManager.h"

namespace {

// Used both to read the file and as the path handed to loadScene(), so both ways of looking at the
// scene refer to the same file.
const char* const ScenePath = "scenes/GamePlayScene.json";

// Offers two views of the match scene. sceneJson() gives the raw file, for values and template
// paths that can be compared as text; loadInterface() builds live objects from an edited copy, for
// bindings, references and layout. Tests of the second kind call loadInterface() first and then
// fetch components with only().
class MatchSceneTest : public ContentFixture {
protected:
    /// The scene file as JSON.
    nlohmann::json sceneJson() { return readJson(ScenePath); }

    // Searches just the array it is given, not nested children. The result points into the
    // caller's document, so edits through it change that document, and it must not be used once
    // the document is gone. An object without a name is treated as having an empty one.
    static nlohmann::json* findObject(nlohmann::json& objects, const std::string& name) {
        for (auto& o : objects)
            if (o.value("name", "") == name) return &o;
        return nullptr;
    }
    // An object without a component list gives null: the lookup then adds an empty entry to the
    // document, and looping over that does nothing.
    static nlohmann::json* findComponent(nlohmann::json& object, const std::string& type) {
        for (auto& c : object["components"])
            if (c.value("type", "") == type) return &c;
        return nullptr;
    }

    /// Loads the scene without the map and weapon templates (other layers' data) and with the match
    /// components switched off, so that only the interface and the wiring are looked at.
    void loadInterface() {
        // Edits a copy held in memory; the scene file is not written. A failed assertion here
        // leaves only this helper, and the calling test goes on until its own checks find the
        // scene missing.
        nlohmann::json doc = sceneJson();
        nlohmann::json* gc = findObject(doc["objects"], "GameController");
        ASSERT_NE(gc, nullptr) << "expected an object named GameController";
        for (auto& c : (*gc)["components"]) {
            // Applied to every component of the object, since the two lists may sit on different
            // ones. Erasing a key that is not there has no effect, so the component's type need
            // not be checked.
            c["enabled"] = false;
            c.erase("listMap");
            c.erase("listGun");
        }
        engine::SceneFile::loadScene(scene(), doc, ScenePath);
    }

    // Having more than one match is recorded as a failure, yet the first is still returned so that
    // the test can continue. The result is null when there is none, so callers assert on it before
    // use.
    template <class T>
    T* only() {
        auto all = scene().findComponents<T>();
        EXPECT_EQ(all.size(), 1u) << "expected exactly one " << typeid(T).name();
        return all.empty() ? nullptr : all[0];
    }

    /// Every button below an object whose object is active in the hierarchy.
    static std::vector<engine::UiButton*> buttonsBelow(engine::SceneObject* o) {
        return o->getComponentsInChildren<engine::UiButton>(false);
    }

    // Strict comparisons let rectangles touch: one spanning x from 0 to 50 and another from 50 to
    // 100 do not overlap, because 50 < 50 is false. Both axes have to intersect for a true result.
    static bool overlap(const engine::RectF& a, const engine::RectF& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    }
};

/// The component a binding names on its target, and whether it has that operation.
std::string bindingProblem(const engine::UiBinding& b, bool wantsInt) {
    // The result is an empty string for a sound binding, otherwise the first problem found, so a
    // failing expectation prints the reason by itself.
    if (!b.target) return "no target";
    for (const auto& c : b.target->components()) {
        const engine::TypeInfo* info = c->typeInfo();
        // Components without type information, or of another type, are passed over. The first one
        // with the right name decides, since every path after this line returns.
        if (!info || info->name() != b.component) continue;
        const engine::MethodInfo* m = info->method(b.operation);
        if (!m || !m->isOperation) return b.component + " has no operation " + b.operation;
        // Catches a mismatch in both directions: an operation that needs a number but is bound
        // without one, and a plain operation where a number is expected.
        if (m->takesArgument != wantsInt) return b.operation + " argument does not match";
        if (wantsInt && b.argument != "int") return b.operation + " is not given an int";
        return "";
    }
    // Reached only when no component on the target has the name in the binding.
    return "target has no " + b.component;
}

}  // namespace

// Works on the raw JSON, because loadInterface() removes the map and weapon lists that are checked
// here. It also compares template paths as text, so no template has to be loaded.
TEST_F(MatchSceneTest, DirectlyOpenedSceneHoldsATwoPlayerMatchOfThreeOnTheFirstMap) {
    nlohmann::json doc = sceneJson();
    nlohmann::json* gc = findObject(doc["objects"], "GameController");
    ASSERT_NE(gc, nullptr) << "expected an object named GameController";
    nlohmann::json* ctrl = findComponent(*gc, "VantorGameController");
    ASSERT_NE(ctrl, nullptr) << "expected the match controller";
    // A missing key reads as null here, which is unequal to the number, so it shows up as an
    // ordinary failed expectation.
    EXPECT_EQ((*ctrl)["typeGame"], 1) << "expected two players on one device";
    EXPECT_EQ((*ctrl)["numberPlayer"], 3) << "expected three characters a team";
    EXPECT_EQ((*ctrl)["indexMap"], 0) << "expected the first map";
    EXPECT_EQ((*ctrl)["level"], 2) << "expected the middle computer level";
    const std::vector<std::string> maps = {"Cream", "Cookie", "Cake", "Lollipop", "Donut", "Icecream"};
    // The size is asserted before the entries are read by index. Each entry is compared at its
    // position, so two maps in swapped order fail even though both are present.
    ASSERT_EQ((*ctrl)["listMap"].size(), maps.size()) << "expected the six maps";
    for (size_t i = 0; i < maps.size(); ++i)
        EXPECT_EQ((*ctrl)["listMap"][i], "templates/maps/" + maps[i] + ".json") << "expected map " << i << " in order";
    EXPECT_EQ((*ctrl)["listPlayer"], nlohmann::json({"templates/characters/Green.json", "templates/characters/Blue.json"}))
        << "expected green then blue";
    EXPECT_EQ((*ctrl)["listTurnImage"],
              nlohmann::json({"templates/characters/TurnMarkerRight.json", "templates/characters/TurnMarkerLeft.json"}))
        << "expected the right-facing marker first";
    nlohmann::json* gm = findComponent(*gc, "GameManager");
    ASSERT_NE(gm, nullptr) << "expected the battlefield manager";
    // 256 is 1 << 8, the same single terrain bit that the character templates must carry in their
    // collision masks.
    EXPECT_EQ((*gm)["collisionMask"], 256) << "expected the spawn and teleport rays to see the terrain";
    ASSERT_EQ((*gm)["listGun"].size(), 12u) << "expected one template per weapon slot";
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ((*gm)["listGun"][i], "templates/weapons/Slot" + std::to_string(i) + ".json") << "expected slot " << i;
    nlohmann::json* ui = findComponent(*gc, "VantorUIManager");
    ASSERT_NE(ui, nullptr) << "expected the interface manager";
    // The pictures are stored in pairs, 2 x 12 = 24. Slot 5, for example, has its open picture at
    // index 10 and its locked one at 11.
    ASSERT_EQ((*ui)["listSpriteButtonGun"].size(), 24u) << "expected an open and a locked picture per slot";
    for (int i = 0; i < 12; ++i) {
        const std::string base = "ui/weapons/slot" + std::to_string(i);
        EXPECT_EQ((*ui)["listSpriteButtonGun"][2 * i], base + ".svg") << "expected slot " << i << " open at 2i";
        EXPECT_EQ((*ui)["listSpriteButtonGun"][2 * i + 1], base + "_locked.svg") << "expected slot " << i << " locked at 2i+1";
    }
}

// Goes through the press, release and click lists of each button below the canvas, judges every
// binding with bindingProblem() and counts how often each operation occurs. The counts then show
// whether a control is missing or bound twice.
TEST_F(MatchSceneTest, EveryButtonReachesAnExistingOperation) {
    loadInterface();
    std::map<std::string, int> ops;
    engine::SceneObject* hud = scene().find("HUD");
    ASSERT_NE(hud, nullptr) << "expected the canvas object HUD";
    // Inactive objects are included, because the panels are hidden when the scene starts and their
    // buttons have to be checked as well.
    for (engine::UiButton* b : hud->getComponentsInChildren<engine::UiButton>(true)) {
        for (const auto* list : {&b->onClick, &b->onPress, &b->onRelease})
            for (const engine::UiBinding& binding : *list) {
                // ChooseGun is the one operation expected to receive a number, namely the slot to
                // choose; all others must take none.
                const bool wantsInt = binding.operation == "ChooseGun";
                EXPECT_EQ(bindingProblem(binding, wantsInt), "")
                    << "expected button " << b->object().name() << " bound to a real operation";
                // Counted even when the binding has a problem, so a faulty binding is reported
                // once above and not a second time as missing.
                ++ops[binding.operation];
            }
    }
    // An operation that was never seen is created with a count of 0 by the lookup and fails. Two
    // buttons bound to the same one give 2 and fail as well.
    for (const char* op : {"MoveLeft_On", "MoveLeft_Off", "MoveRight_On", "MoveRight_Off", "JumpLeft_On",
                           "JumpRight_On", "ShowGun", "ClickTime", "GamePause", "Resume", "Close", "Replay", "GoMenu"})
        EXPECT_EQ(ops[op], 1) << "expected one button bound to " << op;
    EXPECT_EQ(ops["ChooseGun"], 12) << "expected twelve weapon-bar buttons";
}

// Follows the references held by the controller and the interface manager after loading, and
// checks that each position in their lists leads to the intended object. Position matters
// throughout, because the lists carry no names.
TEST_F(MatchSceneTest, ListsPointAtTheRightInterfaceObjects) {
    loadInterface();
    auto* ctrl = only<VantorGameController>();
    auto* ui = only<VantorUIManager>();
    ASSERT_TRUE(ctrl && ui);
    EXPECT_EQ(ctrl->listPlayer.size(), 2u) << "expected both character templates to load";
    EXPECT_EQ(ctrl->listTurnImage.size(), 2u) << "expected both marker templates to load";
    ASSERT_EQ(ctrl->listImgTimer.size(), 2u) << "expected two countdown digits";
    EXPECT_LT(ctrl->listImgTimer[0]->uiRect()->rect().x, ctrl->listImgTimer[1]->uiRect()->rect().x)
        << "expected the tens digit left of the ones digit";
    ASSERT_TRUE(ctrl->pauseDialog) << "expected the pause panel";
    EXPECT_NE(ctrl->pauseDialog->getComponent<PauseController>(), nullptr) << "expected its PauseController";
    EXPECT_FALSE(ctrl->pauseDialog->activeSelf()) << "expected the pause panel hidden at start";
    for (const auto* zone : {&ctrl->isClick, &ctrl->isClickLeft, &ctrl->isClickRight}) {
        ASSERT_TRUE(*zone) << "expected every aiming-zone marker";
        EXPECT_NE((*zone)->getComponent<ViewportAnchor>(), nullptr) << "expected the marker to follow the view";
    }
    // Index 0 is the weapon bar, 1 and 2 are the turn dialogs with blue at 2, and 3 is the
    // game-over panel. The checks below rely on this order.
    ASSERT_EQ(ui->listDialog.size(), 4u) << "expected weapon bar, two turn dialogs and game over";
    for (const auto& d : ui->listDialog) {
        ASSERT_TRUE(d) << "expected every panel";
        EXPECT_FALSE(d->activeSelf()) << "expected " << d->name() << " hidden until the match shows it";
    }
    EXPECT_NE(ui->listDialog[3]->getComponent<GameOverController>(), nullptr) << "expected the game-over panel's controller";
    ASSERT_EQ(ui->listText.size(), 1u) << "expected the two-player hint";
    EXPECT_TRUE(ui->listText[0]->isChildOf(ui->listDialog[2].get())) << "expected the hint on the blue dialog";
    ASSERT_EQ(ui->listImgChooseGun.size(), 1u) << "expected the chosen-weapon indicator";
    ASSERT_EQ(ui->listGunSprite.size(), 1u) << "expected the indicator's empty picture";
    // Compares the sprite objects themselves, so both references have to lead to the same loaded
    // picture.
    EXPECT_EQ(ui->listImgChooseGun[0]->sprite.get(), ui->listGunSprite[0].get())
        << "expected the indicator to start with the no-weapon picture";

    // Button i of the weapon bar chooses slot i and carries image i of the list.
    ASSERT_EQ(ui->listImgButtonChooseGun.size(), 12u) << "expected twelve slot images";
    // The weapon bar is hidden at this point, so inactive objects must be included or no button
    // would be found.
    const auto slots = ui->listDialog[0]->getComponentsInChildren<engine::UiButton>(true);
    ASSERT_EQ(slots.size(), 12u) << "expected twelve slot buttons on the weapon bar";
    for (engine::UiButton* b : slots) {
        ASSERT_EQ(b->onClick.size(), 1u);
        // The slot is taken from the binding rather than from the button's place in the hierarchy,
        // so the buttons may be arranged in any order.
        const int slot = b->onClick[0].intValue;
        // The slot comes from scene data and is used as an index right below, so its range has to
        // be asserted first.
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, 12);
        ASSERT_TRUE(ui->listImgButtonChooseGun[slot]) << "expected image " << slot;
        // Ties the picture to the choice: a button that chooses slot 3 must contain image 3. Two
        // neighbouring buttons choosing the same slot would fail too, since the image can sit
        // below only one of them.
        EXPECT_TRUE(ui->listImgButtonChooseGun[slot]->object().isChildOf(&b->object()))
            << "expected the button choosing slot " << slot << " to show image " << slot;
    }

    auto* over = ui->listDialog[3]->getComponent<GameOverController>();
    ASSERT_EQ(over->imgTeam.size(), 2u) << "expected both winner banners";
    ASSERT_EQ(over->imgMedal.size(), 3u) << "expected three medals";
    for (const auto& m : over->imgMedal) EXPECT_NE(m->getComponent<engine::UiImage>(), nullptr) << "expected medal images";
    EXPECT_EQ(over->spriteMedal.size(), 2u) << "expected the won and missed medal pictures";
}

// Repeats the layout checks at each window size. The panels are shown one at a time and hidden
// again, then the permanent controls are measured against each other, the aiming zones, the
// counters and the countdown.
TEST_F(MatchSceneTest, InterfaceFitsPhoneScreensWithoutOverlapsAndKeepsTheAimingZones) {
    loadInterface();
    auto* ctrl = only<VantorGameController>();
    auto* ui = only<VantorUIManager>();
    ASSERT_TRUE(ctrl && ui);
    engine::SceneObject* hud = scene().find("HUD");
    ASSERT_NE(hud, nullptr) << "expected the canvas object HUD";
    const auto anchorOf = [](const engine::Ref<engine::SceneObject>& o) { return o->getComponent<ViewportAnchor>()->viewport; };
    // The three markers give their limits as fractions of the view, so they are read once and
    // multiplied by the window size later. A left edge of 0.25 would be 320 in a window 1280 wide.
    const float bandTop = anchorOf(ctrl->isClick).y;
    const float leftEdge = anchorOf(ctrl->isClickLeft).x;
    const float rightEdge = anchorOf(ctrl->isClickRight).x;

    struct Screen {
        int w, h;
        float minButton;  // window coordinates
    };
    // The sizes differ in shape as well as in resolution: the width is about 1.78, 1.67 and 2.17
    // times the height. The smallest allowed button is set separately for each.
    for (const Screen s : {Screen{1280, 720, 48}, Screen{800, 480, 40}, Screen{2340, 1080, 60}}) {
        // Has to come before any rectangle is read, as the positions are meant for the new size.
        // No rectangle is kept from one size to the next.
        engine::Display::resize(s.w, s.h);
        const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h);
        const engine::RectF screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
        // The weapon bar and the pause panel, each shown on its own.
        for (engine::SceneObject* panel : {ui->listDialog[0].get(), ctrl->pauseDialog.get()}) {
            // buttonsBelow() leaves out inactive objects, so a hidden panel would give an empty
            // list.
            panel->setActive(true);
            const auto all = buttonsBelow(panel);
            // Without this check an empty list would pass all the loops below unnoticed.
            EXPECT_FALSE(all.empty()) << where << ": expected buttons on " << panel->name();
            for (engine::UiButton* b : all) {
                const engine::RectF r = b->object().getComponent<engine::UiRect>()->screenRect();
                // The shorter side decides: a button of 200 by 44 fails at 1280x720, where 48 is
                // required.
                EXPECT_GE(std::min(r.width, r.height), s.minButton) << where << ": expected " << b->object().name() << " large enough";
                // Testing two opposite corners is enough, because the rectangles are parallel to
                // the window's edges.
                EXPECT_TRUE(screen.contains(r.min()) && screen.contains(r.min() + r.size()))
                    << where << ": expected " << b->object().name() << " on screen";
            }
            // Starting at i + 1 visits each pair once and never compares a button with itself;
            // twelve buttons give 66 pairs.
            for (size_t i = 0; i < all.size(); ++i)
                for (size_t j = i + 1; j < all.size(); ++j)
                    EXPECT_FALSE(overlap(all[i]->object().getComponent<engine::UiRect>()->screenRect(),
                                         all[j]->object().getComponent<engine::UiRect>()->screenRect()))
                        << where << ": expected " << all[i]->object().name() << " and " << all[j]->object().name() << " apart";
            // Hidden again so that its buttons do not turn up in the next panel's turn or among
            // the permanent controls.
            panel->setActive(false);
        }
        // The always-shown controls (the panels are hidden again).
        const auto hudButtons = buttonsBelow(hud);
        // Seven is a lower limit: two for walking, two for jumping, and one each for weapon, end
        // of turn and pause.
        ASSERT_GE(hudButtons.size(), 7u) << "expected walk, jump, weapon, end-turn and pause buttons";
        for (size_t i = 0; i < hudButtons.size(); ++i) {
            const engine::RectF r = hudButtons[i]->object().getComponent<engine::UiRect>()->screenRect();
            const std::string name = hudButtons[i]->object().name();
            EXPECT_GE(std::min(r.width, r.height), s.minButton) << where << ": expected " << name << " large enough";
            EXPECT_TRUE(screen.contains(r.min()) && screen.contains(r.min() + r.size())) << where << ": expected " << name << " on screen";
            for (size_t j = i + 1; j < hudButtons.size(); ++j)
                EXPECT_FALSE(overlap(r, hudButtons[j]->object().getComponent<engine::UiRect>()->screenRect()))
                    << where << ": expected " << name << " and " << hudButtons[j]->object().name() << " apart";
            // The buttons of the bottom band lie inside the zones where a press does not aim.
            if (r.yMax() < s.h * 0.5f) {
                // Heights count from the bottom, so yMax() is a button's upper edge. Only buttons
                // that lie entirely in the lower half get here, which at a height of 720 means an
                // upper edge below 360.
                EXPECT_LE(r.yMax(), bandTop * s.h) << where << ": expected " << name << " below the aiming band's top";
                // The button has to lie wholly on one side. With a left limit at 320, a button
                // from 250 to 330 would reach into the aiming area and count as outside the left
                // zone.
                const bool inLeft = r.xMax() <= leftEdge * s.w;
                const bool inRight = r.x >= rightEdge * s.w;
                EXPECT_TRUE(inLeft || inRight) << where << ": expected " << name << " inside a control zone";
            }
        }
        // The team counters and the countdown sit on the top bar without touching the buttons.
        for (const char* name : {"GreenTeam", "BlueTeam", "Timer"}) {
            // Looked up by its path below the canvas, so an object with the same name elsewhere in
            // the scene is not taken by mistake.
            engine::SceneObject* o = scene().find("HUD/" + std::string(name));
            ASSERT_NE(o, nullptr) << "expected HUD/" << name;
            const engine::RectF r = o->getComponent<engine::UiRect>()->screenRect();
            // Uses the buttons collected for this window size, after the panels were hidden, so
            // only controls that are visible together with the top bar are compared.
            for (engine::UiButton* b : hudButtons)
                EXPECT_FALSE(overlap(r, b->object().getComponent<engine::UiRect>()->screenRect()))
                    << where << ": expected " << name << " clear of " << b->object().name();
        }
    }
}
