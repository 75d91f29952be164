// Button and slider bindings: operations found by name on the target's component, arguments
// converted to what the operation takes, press/release/click from the pointer, scene data and
// clones.
#include <variant>

#include "RenderHeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"

namespace engine::test {

namespace {

// Records the operations bound to it and the arguments they got.
struct UiBindingProbe : Component {
    using Value = std::variant<std::monostate, int, float, std::string, bool, SceneObject*>;
    // Operation name and argument, in call order. Comparing variants also compares which type they
    // hold, so an int 3 does not equal a float 3 and the tests check the converted type as well as
    // the value.
    std::vector<std::pair<std::string, Value>> calls;

    void TakeInt(int v) { calls.push_back({"TakeInt", v}); }
    void TakeFloat(float v) { calls.push_back({"TakeFloat", v}); }
    void TakeString(const std::string& v) { calls.push_back({"TakeString", v}); }
    void TakeBool(bool v) { calls.push_back({"TakeBool", v}); }
    void TakeObject(SceneObject* v) { calls.push_back({"TakeObject", v}); }
    // The empty braces give std::monostate, the mark of a call without an argument.
    void Plain() { calls.push_back({"Plain", {}}); }
    void Heard() { calls.push_back({"Heard", {}}); }

    static void describe(TypeBuilder<UiBindingProbe>& t) {
        t.operation("TakeInt", &UiBindingProbe::TakeInt);
        t.operation("TakeFloat", &UiBindingProbe::TakeFloat);
        t.operation("TakeString", &UiBindingProbe::TakeString);
        t.operation("TakeBool", &UiBindingProbe::TakeBool);
        t.operation("TakeObject", &UiBindingProbe::TakeObject);
        t.operation("Plain", &UiBindingProbe::Plain);
        // Registered as a receiver instead of an operation, so that a test can check that a
        // binding does not reach it by name.
        t.receiver("Heard", &UiBindingProbe::Heard);
    }
};

class UiBindingTest : public RenderHeadlessFixture {
protected:
    void SetUp() override {
        RenderHeadlessFixture::SetUp();
        // Must come before scene data naming this type is loaded, because the loader finds
        // components by their registered name.
        TypeRegistry::instance().add<UiBindingProbe>("UiBindingProbe");
    }
    // Builds a binding to the probe component on the target. An empty kind means no argument is
    // passed. The argument values stay at their defaults for the caller to fill in, and the target
    // may be null to test refusal.
    static UiBinding binding(SceneObject* target, std::string op, std::string kind = "") {
        UiBinding b;
        b.target = Ref<SceneObject>(target);
        b.component = "UiBindingProbe";
        b.operation = std::move(op);
        b.argument = std::move(kind);
        return b;
    }
    // Pointer down at one window point (origin top-left), a frame, up at another, a frame.
    static void tap(Vec2 down, Vec2 up) {
        Input::apply({InputEventType::PointerDown, down});
        // The frame between the two events lets the press be handled on its own before the release
        // arrives.
        frame();
        Input::apply({InputEventType::PointerUp, up});
        frame();
    }
};

}  // namespace

TEST_F(UiBindingTest, ArgumentsConvertToWhatTheOperationTakes) {
    SceneObject* o = Scene::active().createObject("Target");
    auto* probe = o->addComponent<UiBindingProbe>();
    SceneObject* other = Scene::active().createObject("Other");
    using V = UiBindingProbe::Value;
    // One conversion: the operation, the kind of argument given, a value for each kind and the
    // result wanted. The kind picks which of the four values is used; the rest are fillers.
    struct Case {
        const char* op;
        const char* kind;
        int i;
        float f;
        const char* s;
        bool b;
        V want;
    };
    // The operation's parameter type decides the result, not the kind given. Float 2.6 rounds to 3
    // where truncation would give 2, any non-zero number such as 0.25 is true, text is parsed into
    // numbers and numbers are printed as text. Plain takes nothing, so its argument of 9 is
    // dropped and the call still goes through.
    const Case cases[] = {
        {"TakeInt", "int", 3, 0, "", false, V(3)},
        {"TakeInt", "float", 0, 2.6f, "", false, V(3)},
        {"TakeInt", "string", 0, 0, "7", false, V(7)},
        {"TakeInt", "bool", 0, 0, "", true, V(1)},
        {"TakeFloat", "int", 4, 0, "", false, V(4.0f)},
        {"TakeFloat", "string", 0, 0, "1.5", false, V(1.5f)},
        {"TakeString", "int", 12, 0, "", false, V(std::string("12"))},
        {"TakeString", "float", 0, 0.5f, "", false, V(std::string("0.5"))},
        {"TakeString", "string", 0, 0, "Cake", false, V(std::string("Cake"))},
        {"TakeBool", "int", 0, 0, "", false, V(false)},
        {"TakeBool", "float", 0, 0.25f, "", false, V(true)},
        {"Plain", "int", 9, 0, "", false, V()},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the count of one below speaks for this case alone.
        probe->calls.clear();
        UiBinding b = binding(o, c.op, c.kind);
        b.intValue = c.i;
        b.floatValue = c.f;
        b.stringValue = c.s;
        b.boolValue = c.b;
        EXPECT_TRUE(b.invoke()) << c.op << " with a " << c.kind << " argument: expected the call to go through";
        // Fatal, because the next line reads calls[0].
        ASSERT_EQ(probe->calls.size(), 1u) << c.op << " with a " << c.kind << ": expected one call";
        EXPECT_EQ(probe->calls[0].second, c.want) << c.op << " with a " << c.kind << ": expected the converted value";
    }
    probe->calls.clear();
    // Handled outside the table, whose cases have no field for an object.
    UiBinding obj = binding(o, "TakeObject", "object");
    obj.objectValue = Ref<SceneObject>(other);
    EXPECT_TRUE(obj.invoke()) << "expected an object argument to go through";
    ASSERT_EQ(probe->calls.size(), 1u) << "expected one call with the object";
    // Compares pointers, so it must be the very same object and not an equal one.
    EXPECT_EQ(probe->calls[0].second, V(other)) << "expected the object itself";
}

TEST_F(UiBindingTest, BindingsThatCannotCallAreLoggedAndCallNothing) {
    SceneObject* o = Scene::active().createObject("Target");
    auto* probe = o->addComponent<UiBindingProbe>();
    // Text that does not parse as a number refuses the call; it does not fall back to 0.
    UiBinding badNumber = binding(o, "TakeInt", "string");
    badNumber.stringValue = "many";
    // The operation needs an argument and the binding has no kind set.
    UiBinding noArgument = binding(o, "TakeInt");
    UiBinding unknown = binding(o, "Explode");
    // Heard exists on the probe, but as a receiver, which a binding may not call.
    UiBinding receiverOnly = binding(o, "Heard");
    UiBinding wrongComponent = binding(o, "Plain");
    // Plain exists on the probe, yet the target has no UiSlider. A named component is binding, so
    // the search does not go on to the others.
    wrongComponent.component = "UiSlider";
    UiBinding noTarget = binding(nullptr, "Plain");
    Log::Capture log;
    // Six bindings, each failing for a different reason; the count of six warnings below means one
    // for each refusal.
    for (const UiBinding* b : {&badNumber, &noArgument, &unknown, &receiverOnly, &wrongComponent, &noTarget})
        EXPECT_FALSE(b->invoke()) << "expected " << b->operation << " to be refused";
    EXPECT_TRUE(probe->calls.empty()) << "expected nothing called";
    EXPECT_EQ(log.count(LogLevel::Warning), 6) << "expected each refusal logged";

    UiBinding any = binding(o, "Plain");
    // Without a component name, the target's components are searched for one that has the
    // operation.
    any.component = "";
    EXPECT_TRUE(any.invoke()) << "expected an empty component name to find the component with the operation";
}

TEST_F(UiBindingTest, ButtonsFromSceneDataPressReleaseAndClick) {
    // The bindings refer to the probe by its id, 1. The last click binding leaves out the
    // component, so it also covers the search by operation name from scene data.
    const Json doc = Json::parse(R"({"objects": [
      {"name": "Probe", "id": 1, "components": [{"type": "UiBindingProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Button", "components": [
          {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [100, 100], "size": [200, 100]},
          {"type": "UiImage"},
          {"type": "UiButton",
           "onPress": [{"target": 1, "component": "UiBindingProbe", "operation": "TakeString", "argument": "string", "string": "down"}],
           "onRelease": [{"target": 1, "component": "UiBindingProbe", "operation": "TakeString", "argument": "string", "string": "up"}],
           "onClick": [{"target": 1, "component": "UiBindingProbe", "operation": "TakeInt", "argument": "int", "int": 11},
                       {"target": 1, "operation": "Plain"}]}]}]}]})");
    SceneFile::loadScene(Scene::active(), doc, "test");
    auto* probe = Scene::active().find("Probe")->getComponent<UiBindingProbe>();
    ASSERT_NE(probe, nullptr) << "expected the probe from the scene data";
    using V = UiBindingProbe::Value;
    // The button spans window x 100..300 and, from the top, y 520..620.
    Input::apply({InputEventType::PointerDown, {150, 560}});
    frame();
    ASSERT_EQ(probe->calls.size(), 1u) << "expected the press binding when the pointer goes down";
    EXPECT_EQ(probe->calls[0].second, V(std::string("down"))) << "expected the press argument";
    // Released 10 pixels away but still on the button: a click needs the same element, not the
    // same point.
    Input::apply({InputEventType::PointerUp, {160, 570}});
    frame();
    // The list still holds the press from the first frame. The release binding comes before both
    // click bindings, which run in the order they stand in the data.
    const std::vector<std::pair<std::string, V>> want = {
        {"TakeString", std::string("down")}, {"TakeString", std::string("up")}, {"TakeInt", 11}, {"Plain", {}}};
    EXPECT_EQ(probe->calls, want) << "expected release, then the click bindings in order";

    probe->calls.clear();
    // Point (700, 100) is well outside the button. The release still reaches the button that was
    // pressed, which gives two calls, but no click follows.
    tap({150, 560}, {700, 100});
    EXPECT_EQ(probe->calls.size(), 2u) << "expected press and release but no click when let go elsewhere";
    probe->calls.clear();
    // The reverse: a button that did not get the press ignores a release over it.
    tap({700, 100}, {150, 560});
    EXPECT_TRUE(probe->calls.empty()) << "expected nothing when the press began elsewhere";
}

TEST_F(UiBindingTest, ClonedButtonsCallTheClonedTarget) {
    SceneObject* canvas = Scene::active().createObject("Canvas");
    canvas->addComponent<Canvas>();
    SceneObject* panel = Scene::active().createObject("Panel", canvas);
    panel->addComponent<UiPanel>();
    auto* probe = panel->addComponent<UiBindingProbe>();
    SceneObject* button = Scene::active().createObject("Button", panel);
    auto* r = button->addComponent<UiRect>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->size = {100, 100};
    button->addComponent<UiImage>();
    // The target is the panel, the button's own parent, so it lies inside the subtree cloned
    // below. That is what lets the copy's binding point at the copied panel.
    button->addComponent<UiButton>()->onClick.push_back(binding(panel, "Plain"));
    // Cloned under the same canvas, next to the original, so both buttons lie at the same place.
    SceneObject* copy = Scene::active().clone(*panel, canvas);
    // Clicks by code, so the result does not depend on which of the two overlapping buttons the
    // pointer would find.
    copy->findChild("Button")->getComponent<UiButton>()->click();
    EXPECT_TRUE(probe->calls.empty()) << "expected the original target left alone";
    EXPECT_EQ(copy->getComponent<UiBindingProbe>()->calls.size(), 1u) << "expected the copy's own target called";

    // Hiding a panel by binding: its buttons stop catching the pointer.
    UiBinding hide;
    hide.target = Ref<SceneObject>(panel);
    hide.component = "UiPanel";
    hide.operation = "Hide";
    EXPECT_TRUE(hide.invoke()) << "expected the panel operation to run";
    // The copy covers the same spot and would catch the pointer in place of the hidden original,
    // so it is switched off as well.
    copy->setActive(false);
    EXPECT_FALSE(panel->activeSelf()) << "expected the panel hidden";
    probe->calls.clear();
    // Window y 670 is 50 above the bottom of the 720-high window, aimed at the button's 100 x 100
    // box in the corner.
    tap({50, 670}, {50, 670});
    EXPECT_TRUE(probe->calls.empty()) << "expected a hidden button not to click";
    EXPECT_FALSE(UiEvents::pointerOverInterface()) << "expected the pointer over no interface";
}

TEST_F(UiBindingTest, SlidersFollowThePointerAndPassTheirValue) {
    SceneObject* probeObject = Scene::active().createObject("Probe");
    auto* probe = probeObject->addComponent<UiBindingProbe>();
    SceneObject* canvas = Scene::active().createObject("Canvas");
    canvas->addComponent<Canvas>();
    SceneObject* so = Scene::active().createObject("Slider", canvas);
    auto* r = so->addComponent<UiRect>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    // The slider covers x 100..500 and, counted from the top of the window, y 580..620, so the
    // pointer events at y 600 run along its middle.
    r->position = {100, 100};
    r->size = {400, 40};
    so->addComponent<UiImage>();
    SceneObject* fill = Scene::active().createObject("Fill", so);
    auto* fr = fill->addComponent<UiRect>();
    fr->anchorMin = {0, 0};
    fr->anchorMax = {1, 1};
    // With no extra size the fill is exactly the area between its anchors, so the slider can show
    // its value by moving anchorMax.x between 0 and 1.
    fr->size = {0, 0};
    auto* slider = so->addComponent<UiSlider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->fillRect = Ref<UiRect>(fr);
    // The kind "value" passes the slider's current value instead of a constant stored in the
    // binding.
    slider->onValueChanged.push_back(binding(probeObject, "TakeFloat", "value"));
    // This frame lets the slider place the fill from its starting value before any input.
    frame();
    EXPECT_EQ(fr->anchorMax.x, 0.0f) << "expected the fill empty at the minimum";

    using V = UiBindingProbe::Value;
    // x is 204, which is 104 / 400 = 0.26 along the slider. On the range 0..10 that is 2.6, and
    // whole numbers round it to 3.
    Input::apply({InputEventType::PointerDown, {100 + 0.26f * 400, 600}});
    frame();
    EXPECT_EQ(slider->value(), 3.0f) << "expected a press at 26% to give 3 (whole numbers)";
    // x 900 is far past the right end at 500. The drag goes on after the pointer has left the
    // slider, and the value clamps to the maximum.
    Input::apply({InputEventType::PointerMove, {900, 600}});
    frame();
    EXPECT_EQ(slider->value(), 10.0f) << "expected a drag past the end to give the maximum";
    EXPECT_EQ(fr->anchorMax.x, 1.0f) << "expected the fill full at the maximum";
    Input::apply({InputEventType::PointerUp, {900, 600}});
    frame();
    // Two changes, two calls: letting go at the end does not report the value again.
    const std::vector<std::pair<std::string, V>> want = {{"TakeFloat", 3.0f}, {"TakeFloat", 10.0f}};
    EXPECT_EQ(probe->calls, want) << "expected one binding call per change with the new value";
    // The order matters: the value is already 10, so setting 10 is no change. After the silent
    // change to 4 the same call would notify.
    slider->setValue(10);
    slider->setValueWithoutNotify(4);
    EXPECT_EQ(probe->calls.size(), 2u) << "expected no call for an unchanged value or a silent change";
}

}  // namespace engine::test
