// Focus navigation with keys and controller: a grid of buttons on a canvas, moved through with
// the arrow keys, pressed with Enter or the controller's A button, left with Escape.
#include <map>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/menus/MenuNavigation.h"

namespace {

// Layout (canvas units, centre of a 1280 x 720 canvas is 0, 0):
//   A(-300, 150)  B(0, 150)  C(300, 150)
//   D(-300, -50)             E(300, -60)
//                 F(0, -250)
// plus "Back" at the top-left corner.
class MenuNavigationTest : public MenuFixture {
protected:
    // Builds the scene in dependency order: canvas, buttons, frame, then the navigation, which
    // takes its pointers from buttons_ and so needs add() to have run for B and Back.
    void SetUp() override {
        MenuFixture::SetUp();
        canvas_ = scene().createObject("Canvas");
        canvas_->addComponent<engine::Canvas>();
        canvas_->addComponent<engine::UiRect>();
        for (const auto& [name, pos] : std::vector<std::pair<std::string, engine::Vec2>>{
                 {"A", {-300, 150}}, {"B", {0, 150}}, {"C", {300, 150}}, {"D", {-300, -50}}, {"E", {300, -60}},
                 {"F", {0, -250}}})
            add(name, pos, {160, 90});
        add("Back", {-560, 300}, {100, 100});
        // The frame is a child of the same canvas as the buttons, so its rectangle and theirs can
        // be compared directly.
        engine::SceneObject* frame = scene().createObject("Frame", canvas_);
        frameRect_ = frame->addComponent<engine::UiRect>();
        nav_ = scene().createObject("Navigation")->addComponent<MenuNavigation>();
        nav_->firstSelected = buttons_["B"];
        nav_->backButton = buttons_["Back"];
        nav_->focusFrame = frameRect_;
        nav_->focusPadding = 10;
        // NothingHasFocusUntilTheFirstKey checks the hidden frame without running a frame of its
        // own, so it depends on this one.
        frames(1);
    }

    // Creates a button whose click appends its name to clicked_. Names must be unique: a second
    // add() with the same name would replace the entry in buttons_ while the first object stays on
    // the canvas.
    void add(const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
        engine::SceneObject* o = scene().createObject(name, canvas_);
        auto* r = o->addComponent<engine::UiRect>();
        r->position = pos;
        r->size = size;
        o->addComponent<engine::UiImage>();
        auto* b = o->addComponent<engine::UiButton>();
        // The name is captured by copy, because the parameter is a reference that may be gone by
        // the time a click arrives.
        b->addClickListener([this, name] { clicked_.push_back(name); });
        buttons_[name] = b;
    }

    // Sends one full key stroke. The press and the release get a frame each, so the navigation can
    // see the key go down, and a later key() with the same name counts as a new press.
    void key(const char* name) {
        engine::InputEvent e;
        e.type = engine::InputEventType::KeyDown;
        e.key = engine::Input::keyFromName(name);
        engine::Input::apply(e);
        frames(1);
        e.type = engine::InputEventType::KeyUp;
        engine::Input::apply(e);
        frames(1);
    }
    // Same press and release pattern as key(), but controller buttons are identified by the text
    // in e.name, not by a key code. The stick sends PadAxis events instead, so its test builds
    // them by hand.
    void pad(const char* button) {
        engine::InputEvent e;
        e.type = engine::InputEventType::PadDown;
        e.name = button;
        engine::Input::apply(e);
        frames(1);
        e.type = engine::InputEventType::PadUp;
        engine::Input::apply(e);
        frames(1);
    }
    // Looks the focused button up backwards in buttons_. The result is "none" without focus and
    // "?" for a focused button that add() did not create. Index buttons_ only with added names: a
    // misspelt one inserts a null entry, which would then match the missing focus and be returned
    // in place of "none".
    std::string focus() const {
        for (const auto& [name, b] : buttons_)
            if (nav_->focused() == b) return name;
        return nav_->focused() ? "?" : "none";
    }

    engine::SceneObject* canvas_ = nullptr;
    engine::UiRect* frameRect_ = nullptr;
    MenuNavigation* nav_ = nullptr;
    std::map<std::string, engine::UiButton*> buttons_;
    // Names in the order of the clicks, so a test can check both which buttons were clicked and in
    // what sequence.
    std::vector<std::string> clicked_;
};

TEST_F(MenuNavigationTest, NothingHasFocusUntilTheFirstKey) {
    EXPECT_EQ(focus(), "none") << "expected no focus before any key";
    EXPECT_FALSE(frameRect_->object().activeSelf()) << "expected the frame hidden without focus";
    // A real move down from B would end on F, so finding B afterwards shows that the first key was
    // used up by making the focus visible.
    key("Down");
    EXPECT_EQ(focus(), "B") << "expected the first key to show the focus on firstSelected";
    EXPECT_TRUE(frameRect_->object().activeSelf()) << "expected the frame shown with focus";
}

// One move: the starting button, the key name and the button expected afterwards. Where to equals
// from, the focus must stay put.
struct MoveCase {
    const char* from;
    const char* key;
    const char* to;
};

class MenuMoveTest : public MenuNavigationTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MenuMoveTest, ArrowMovesToTheNearestButtonThatWay) {
    const MoveCase c = GetParam();
    // Setting the focus directly avoids the first key being spent on showing it, so the key below
    // moves at once.
    nav_->Focus(buttons_[c.from]);
    key(c.key);
    EXPECT_EQ(focus(), c.to) << "expected " << c.key << " from " << c.from << " to reach " << c.to;
}

// Direction counts for more than plain distance. From D, button B is about 360 units away (300
// right, 200 up) and E is 600 away, yet Right must reach E, which lies just 10 units off the line.
// C Right and F Down stay where they are, so there is no wrapping round. In the last two cases the
// second value is a letter key: D moves right and W moves up.
INSTANTIATE_TEST_SUITE_P(Grid, MenuMoveTest,
                         ::testing::Values(MoveCase{"B", "Right", "C"}, MoveCase{"B", "Left", "A"},
                                           MoveCase{"A", "Down", "D"}, MoveCase{"C", "Down", "E"},
                                           MoveCase{"D", "Right", "E"}, MoveCase{"E", "Left", "D"},
                                           MoveCase{"D", "Down", "F"}, MoveCase{"F", "Up", "B"},
                                           MoveCase{"B", "Down", "F"}, MoveCase{"A", "Up", "Back"},
                                           MoveCase{"C", "Right", "C"}, MoveCase{"F", "Down", "F"},
                                           MoveCase{"D", "D", "E"}, MoveCase{"E", "W", "C"}));

TEST_F(MenuNavigationTest, DPadAndStickMoveLikeTheArrows) {
    nav_->Focus(buttons_["B"]);
    pad("dpright");
    EXPECT_EQ(focus(), "C") << "expected the D-pad to move right";
    engine::InputEvent stick;
    stick.type = engine::InputEventType::PadAxis;
    stick.name = "leftx";
    stick.value = -1.0f;
    engine::Input::apply(stick);
    // The axis value stays at -1 for three frames with no new event. Moving in each frame would
    // carry the focus from C through B to A, so stopping on B shows that a held stick counts once.
    frames(3);
    EXPECT_EQ(focus(), "B") << "expected a held stick to move once, not every frame";
    // The stick has to be seen at rest for a frame before another push counts, hence the zero and
    // the frame after it.
    stick.value = 0.0f;
    engine::Input::apply(stick);
    frames(1);
    stick.value = -1.0f;
    engine::Input::apply(stick);
    frames(1);
    EXPECT_EQ(focus(), "A") << "expected the stick pushed again to move again";
}

TEST_F(MenuNavigationTest, EnterAndControllerAClickTheFocusedButton) {
    key("Return");
    EXPECT_TRUE(clicked_.empty()) << "expected the first Enter only to show the focus";
    EXPECT_EQ(focus(), "B") << "expected the focus on firstSelected";
    key("Return");
    // Moves from B to C without clicking, so the two clicks recorded come from different buttons
    // and their order can be told apart.
    key("Right");
    pad("a");
    EXPECT_EQ(clicked_, (std::vector<std::string>{"B", "C"})) << "expected Enter to click B and A to click C";
}

TEST_F(MenuNavigationTest, EscapeClicksTheBackButtonWhereverTheFocusIs) {
    // Sent while nothing has focus: unlike Enter, Escape acts on the first press and does not stop
    // to show the focus.
    key("Escape");
    EXPECT_EQ(clicked_, std::vector<std::string>{"Back"}) << "expected Escape to click the back button";
    pad("b");
    EXPECT_EQ(clicked_, (std::vector<std::string>{"Back", "Back"})) << "expected the controller's B to go back too";
    // Cuts the record back to one entry, so that an unwanted third click would make the size 2.
    clicked_.resize(1);
    nav_->backButton = nullptr;
    key("Escape");
    EXPECT_EQ(clicked_.size(), 1u) << "expected Escape to do nothing without a back button";
}

TEST_F(MenuNavigationTest, HiddenAndSwitchedOffButtonsAreSkipped) {
    // Covers two ways of being unavailable: C is inactive as an object, while E stays active but
    // cannot be used. They are the only buttons to the right of B, so Right has no target left.
    buttons_["C"]->object().setActive(false);
    buttons_["E"]->setInteractable(false);
    nav_->Focus(buttons_["B"]);
    key("Right");
    EXPECT_EQ(focus(), "B") << "expected no move right when C is hidden and E switched off";
    // From D there are still targets to the right. B and F are both 300 units right and 200 off
    // the line, one above and one below, so the test accepts either.
    nav_->Focus(buttons_["D"]);
    key("Right");
    EXPECT_NE(focus(), "E") << "expected the switched-off E skipped";
    EXPECT_NE(focus(), "D") << "expected a move to a button further right (B or F)";
    nav_->Focus(buttons_["A"]);
    buttons_["A"]->object().setActive(false);
    // The button is hidden while it holds the focus, and the navigation needs a frame to notice
    // and let go of it.
    frames(1);
    EXPECT_EQ(focus(), "none") << "expected the focus dropped when its button is hidden";
    key("Return");
    EXPECT_TRUE(clicked_.empty()) << "expected nothing clicked by a dropped focus";
}

TEST_F(MenuNavigationTest, PointerPressHidesTheFocus) {
    key("Down");
    ASSERT_EQ(focus(), "B");
    engine::InputEvent e;
    // No release is sent, so the focus has to disappear on the press itself.
    e.type = engine::InputEventType::PointerDown;
    e.position = {20, 700};
    engine::Input::apply(e);
    frames(1);
    EXPECT_EQ(focus(), "none") << "expected a tap to hide the focus";
    EXPECT_FALSE(frameRect_->object().activeSelf()) << "expected the frame hidden after a tap";
}

TEST_F(MenuNavigationTest, FrameSurroundsTheFocusedButton) {
    // Covers two button shapes. With a padding of 10 on each side, the 160 x 90 of A and E needs a
    // 180 x 110 frame, and the 100 x 100 of Back needs 120 x 120.
    for (const char* name : {"A", "E", "Back"}) {
        nav_->Focus(buttons_[name]);
        frames(1);
        const engine::RectF b = buttons_[name]->getComponent<engine::UiRect>()->rect();
        const engine::RectF f = frameRect_->rect();
        EXPECT_NEAR(f.x, b.x - 10, 0.01) << "expected the frame 10 units left of " << name;
        EXPECT_NEAR(f.y, b.y - 10, 0.01) << "expected the frame 10 units below " << name;
        EXPECT_NEAR(f.width, b.width + 20, 0.01) << "expected the frame 20 units wider than " << name;
        EXPECT_NEAR(f.height, b.height + 20, 0.01) << "expected the frame 20 units taller than " << name;
    }
}

}  // namespace

// Measured from E, G is 10 lower and 100 to the left, about 100 units away; H is 140 lower and 50
// to the right, about 149 away. Choosing by distance alone would pick G.
TEST_F(MenuNavigationTest, ButtonThatWayWinsOverANearerOneFarToTheSide) {
    // From E(300, -60): G lies barely lower and far left (what the map arrow is to the players'
    // minus button), H clearly below.
    add("G", {200, -70}, {60, 60});
    add("H", {350, -200}, {60, 60});
    frames(1);
    nav_->Focus(buttons_["E"]);
    key("Down");
    EXPECT_EQ(focus(), "H") << "expected Down from E to reach the button below, not the one beside";
    // The way back has the same trap: G is 130 above H and E is 140 above, but G is 150 to the
    // side against 50 for E.
    nav_->Focus(buttons_["H"]);
    key("Up");
    EXPECT_EQ(focus(), "E") << "expected Up from H to come back to E";
}
