// The image, scene-object, component, message and hide-flag helpers.
#include <string>
#include <vector>

#include "ToolkitCoreFixture.h"
#include "engine/core/Messages.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace toolkittest;
using engine::RectF;
using engine::SceneObject;
using engine::Texture;
using engine::Vec3;

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class HelperObjectTest : public ToolkitCoreFixture {};

/// Remembers the order in which objects receive "OnAlphaTexReplaced".
std::vector<std::string> visits;

// Each receiver appends its object's name to the one `visits` list, so the list shows the order
// across objects. A test has to clear it before sending.
class Visitor : public engine::Component {
public:
    void OnAlphaTexReplaced() { visits.push_back(object().name()); }
    // The text is what a sender names, so it must match the string passed to SendToHierarchy and
    // SendToObject.
    static void describe(engine::TypeBuilder<Visitor>& t) { t.receiver("OnAlphaTexReplaced", &Visitor::OnAlphaTexReplaced); }
};

}  // namespace

TEST_F(HelperObjectTest, SpriteRectanglesReachingPastTheTextureReadZeroThere) {
    struct Case {
        const char* name;
        RectF rect;
    };
    // The texture is 5 x 4. {3, 2, 4, 4}, for example, asks for x 3 to 6 and y 2 to 5, of which
    // only x 3 to 4 and y 2 to 3 exist.
    const std::vector<Case> cases{
        {"inside", {1, 1, 3, 2}},          {"past the left and bottom", {-2, -1, 4, 3}},
        {"past the right and top", {3, 2, 4, 4}}, {"around the whole texture", {-1, -1, 8, 7}},
        {"wholly outside", {6, 5, 2, 2}},
    };
    for (const auto format : {engine::TextureFormat::RGBA8, engine::TextureFormat::Alpha8}) {
        Texture* t = Texture::create(5, 4, format);
        // Alpha is the fourth of four bytes in RGBA8 and the only byte in Alpha8, hence offset 3
        // or 0.
        const int stride = t->bytesPerPixel(), offset = format == engine::TextureFormat::RGBA8 ? 3 : 0;
        // Every pixel gets its own value from 1 to 44, so a 0 in the result can only stand for a
        // place outside the texture.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) t->bytes()[(y * 5 + x) * stride + offset] = static_cast<std::uint8_t>(1 + 10 * x + y);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (stride == 1 ? " (alpha texture)" : " (colour texture)"));
            engine::Sprite* s = engine::Sprite::create(t, c.rect);
            const int w = static_cast<int>(c.rect.width), h = static_cast<int>(c.rect.height);
            // The fill value 238 is neither 0 nor a pixel value, so an entry that was left alone
            // shows up in the comparison.
            std::vector<std::uint8_t> data(static_cast<std::size_t>(w * h), 0xEE);  // reused: every entry written
            int gotW = 0, gotH = 0;
            ASSERT_TRUE(Quarn_Helper::ExtractAlphaData(s, data, gotW, gotH));
            // The sizes are asserted, because the loop below indexes `data` with them.
            ASSERT_EQ(gotW, w);
            ASSERT_EQ(gotH, h);
            for (int i = 0; i < h; ++i)
                for (int j = 0; j < w; ++j) {
                    // Entries count from the rectangle's corner. For {-2, -1, 4, 3} entry (2, 1),
                    // at index 2 + 1 * 4 = 6, is texture pixel (0, 0) with the value 1.
                    const int tx = static_cast<int>(c.rect.x) + j, ty = static_cast<int>(c.rect.y) + i;
                    const bool in = tx >= 0 && ty >= 0 && tx < 5 && ty < 4;
                    EXPECT_EQ(data[static_cast<std::size_t>(j + i * w)], in ? 1 + 10 * tx + ty : 0)
                        << "entry (" << j << ", " << i << "), texture pixel (" << tx << ", " << ty << ")";
                }
        }
    }
}

TEST_F(HelperObjectTest, ExtractAlphaFromTextureAndSpriteRectangle) {
    Texture* t = Texture::create(5, 4, engine::TextureFormat::RGBA8);
    // The value spells the pixel: x in the tens and y in the ones, so 32 is pixel (3, 2).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) t->bytes()[(y * 5 + x) * 4 + 3] = static_cast<std::uint8_t>(10 * x + y);
    const std::vector<std::uint8_t> whole = Quarn_Helper::ExtractAlphaData(t);
    ASSERT_EQ(whole.size(), 20u) << "width x height entries";
    EXPECT_EQ(whole[3 + 2 * 5], 32) << "entry x + y x width is pixel (x, y)";
    EXPECT_TRUE(Quarn_Helper::ExtractAlphaData(static_cast<Texture*>(nullptr)).empty()) << "absent texture";

    // Packed rectangle (1.2, 0.5, 3.9, 2.7): corner rounded up to (2, 1), size rounded down to 3 x 2.
    engine::Sprite* s = engine::AssetStore::adopt(
        engine::Sprite::makePacked(t, RectF{0, 0, 5, 4}, RectF{1.2f, 0.5f, 3.9f, 2.7f}, {0, 0}));
    // Six entries are exactly 3 x 2, the length at which the helper must keep the array. The
    // pointer taken next would change if it allocated a new one.
    std::vector<std::uint8_t> data(6, 0);
    const std::uint8_t* storage = data.data();
    int w = 0, h = 0;
    ASSERT_TRUE(Quarn_Helper::ExtractAlphaData(s, data, w, h)) << "a sprite with a texture";
    EXPECT_EQ(w, 3) << "floor of 3.9";
    EXPECT_EQ(h, 2) << "floor of 2.7";
    // Rows follow each other from the lowest y: 21, 31, 41 for y = 1, then 22, 32, 42 for y = 2.
    EXPECT_EQ(data, (std::vector<std::uint8_t>{21, 31, 41, 22, 32, 42})) << "texture pixels (2..4, 1..2)";
    EXPECT_EQ(data.data(), storage) << "an array of the right length is reused";

    // Neither the length 2 nor the sizes 7 and 8 fit a sprite used here, so a helper that wrote
    // its outputs before checking its input would be noticed.
    std::vector<std::uint8_t> untouched{1, 2};
    int uw = 7, uh = 8;
    EXPECT_FALSE(Quarn_Helper::ExtractAlphaData(static_cast<engine::Sprite*>(nullptr), untouched, uw, uh))
        << "absent sprite";
    // The rectangle is valid, so the missing texture alone must cause the failure.
    engine::Sprite* noTexture = engine::Sprite::create(nullptr, RectF{0, 0, 2, 2});
    EXPECT_FALSE(Quarn_Helper::ExtractAlphaData(noTexture, untouched, uw, uh)) << "sprite without texture";
    EXPECT_EQ(untouched, (std::vector<std::uint8_t>{1, 2})) << "nothing changes on failure";
    EXPECT_EQ(uw, 7) << "nothing changes on failure";
}

TEST_F(HelperObjectTest, CreateAndReparent) {
    SceneObject* parent = scene().createObject("Parent");
    // An offset and scaled parent makes local and world values differ; under a parent at the
    // origin with unit scale, mixing them up would go unnoticed.
    parent->transform().setPosition(Vec3(10, 0, 0));
    parent->transform().setLocalScale(Vec3(2, 2, 2));
    SceneObject* child = Quarn_Helper::CreateSceneObject("Child", parent, Vec3(1, 2, 0), engine::rotationZ(30.0f),
                                                         Vec3(3, 3, 3));
    EXPECT_EQ(child->parent(), parent) << "created under the parent";
    EXPECT_EQ(child->transform().localPosition(), Vec3(1, 2, 0)) << "local position";
    EXPECT_EQ(child->transform().localScale(), Vec3(3, 3, 3)) << "local scale";
    SceneObject* plain = Quarn_Helper::CreateSceneObject("Plain", nullptr);
    EXPECT_EQ(plain->parent(), nullptr) << "at the root";
    EXPECT_EQ(plain->transform().localScale(), Vec3(1, 1, 1)) << "unit scale";

    SceneObject* a = Quarn_Helper::CreateSceneObject("A", nullptr, Vec3(4, 0, 0), engine::rotationZ(0), Vec3(1));
    // The local (4, 0, 0) stays, so the object moves in the world to x = 10 + 2 * 4 = 18.
    Quarn_Helper::SetParent(a, parent, true);
    EXPECT_EQ(a->transform().localPosition(), Vec3(4, 0, 0)) << "keepLocal keeps the local values";
    SceneObject* b = Quarn_Helper::CreateSceneObject("B", nullptr, Vec3(4, 0, 0), engine::rotationZ(0), Vec3(1));
    // Here the world position stays at x = 4, so the local x has to become (4 - 10) / 2 = -3.
    Quarn_Helper::SetParent(b, parent, false);
    EXPECT_NEAR(b->transform().position().x, 4.0f, 1e-5f) << "plain re-parenting keeps the world position";
    // No expectation follows: an absent object must simply be accepted.
    Quarn_Helper::SetParent(nullptr, parent, true);
    // Only the local scale is set; the parent's factor 2 still applies on top of it.
    Quarn_Helper::SetLocalScale(b, 5.0f);
    EXPECT_EQ(b->transform().localScale(), Vec3(5, 5, 5)) << "uniform local scale";
}

TEST_F(HelperObjectTest, CloneKeepsPlacementAndNamesOnRequest) {
    SceneObject* parent = scene().createObject("Parent");
    parent->transform().setPosition(Vec3(10, 0, 0));
    SceneObject* source = scene().createObject("Rock", parent);
    source->transform().setLocalPosition(Vec3(1, 2, 0));
    auto* d = source->addComponent<TestDestructible>();
    // Set before the copies are made, since a copy carries the value the field holds at that
    // moment.
    d->MinSplitPixels = 9;

    SceneObject* copy = Quarn_Helper::CloneSceneObject(source, parent);
    EXPECT_EQ(copy->parent(), parent) << "under the given parent";
    EXPECT_EQ(copy->transform().localPosition(), Vec3(1, 2, 0)) << "with the source's local placement";
    EXPECT_NE(copy->name(), "Rock") << "the engine's clone name without keepName";
    EXPECT_EQ(copy->getComponent<TestDestructible>()->MinSplitPixels, 9) << "saved fields copied";
    EXPECT_EQ(Quarn_Helper::CloneSceneObject(source, nullptr, true)->name(), "Rock") << "keepName";
    // The position is meant in the world: -3 taken as local to the parent at x = 10 would end up
    // at 7.
    SceneObject* placed = Quarn_Helper::CloneSceneObject(source, parent, Vec3(-3, 4, 0), engine::rotationZ(0), false);
    EXPECT_NEAR(placed->transform().position().x, -3.0f, 1e-5f) << "at the given world position";
    EXPECT_EQ(Quarn_Helper::CloneSceneObject(nullptr), nullptr) << "absent source";

    // A component cannot exist without an object, so the whole object is copied and the matching
    // component of the copy is returned.
    TestDestructible* clonedComponent = Quarn_Helper::Clone(d, true);
    ASSERT_NE(clonedComponent, nullptr) << "cloning a component copies its object";
    EXPECT_NE(clonedComponent, d) << "a new component";
    EXPECT_EQ(clonedComponent->object().name(), "Rock") << "keepName applies to the copied object";
    // The cast gives the null pointer a type, which the call needs to choose its version.
    EXPECT_EQ(Quarn_Helper::Clone(static_cast<SceneObject*>(nullptr)), nullptr) << "absent";
}

TEST_F(HelperObjectTest, DestroyReturnsEmptyAndDestroysAtTheEndOfTheFrame) {
    SceneObject* o = scene().createObject("Doomed");
    // The reference turns false once the object is gone, whereas the raw pointer `o` keeps its old
    // value and must not be used after the frame.
    engine::Ref<SceneObject> ref(o);
    SceneObject* cleared = Quarn_Helper::Destroy(o);
    EXPECT_EQ(cleared, nullptr) << "callers write x = Destroy(x)";
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    frame();
    EXPECT_FALSE(ref) << "gone after the frame";
    EXPECT_EQ(Quarn_Helper::Destroy(static_cast<SceneObject*>(nullptr)), nullptr) << "absent is fine";
    int calls = 0;
    // One counter serves both calls: the first must raise it to 1, and the empty action after it
    // must neither run nor fail.
    Quarn_Helper::DestroyManaged([&] { ++calls; });
    Quarn_Helper::DestroyManaged({});
    EXPECT_EQ(calls, 1) << "a present action runs, an absent one does not";
}

TEST_F(HelperObjectTest, ComponentLookUps) {
    SceneObject* root = scene().createObject("Root");
    SceneObject* mid = scene().createObject("Mid", root);
    SceneObject* leaf = scene().createObject("Leaf", mid);
    // The middle object gets no MessageLog at first, so the search from the leaf has to go on past
    // it to reach the root.
    auto* top = root->addComponent<MessageLog>();
    auto* own = leaf->addComponent<MessageLog>();
    EXPECT_EQ(Quarn_Helper::GetComponentUpwards<MessageLog>(leaf), own) << "its own first";
    EXPECT_EQ(Quarn_Helper::GetComponentUpwards<MessageLog>(leaf, true), top) << "skipFirst starts at the parent";
    EXPECT_EQ(Quarn_Helper::GetComponentUpwards<TestDestructible>(leaf), nullptr) << "none found";
    EXPECT_EQ(Quarn_Helper::GetOrAddComponent<MessageLog>(leaf), own) << "existing component";
    // This comes after the upward look-ups, because from here on a search that skips the leaf
    // would stop at the middle object.
    MessageLog* added = Quarn_Helper::GetOrAddComponent<MessageLog>(mid);
    EXPECT_NE(added, nullptr) << "added when missing";
    EXPECT_EQ(Quarn_Helper::GetOrAddComponent<MessageLog>(mid), added) << "then found";
    EXPECT_EQ(Quarn_Helper::GetOrAddComponent<MessageLog>(nullptr), nullptr) << "absent object";

    EXPECT_TRUE(Quarn_Helper::Enabled(own)) << "enabled and active";
    own->setEnabled(false);
    EXPECT_FALSE(Quarn_Helper::Enabled(own)) << "disabled";
    // Enabled again, so that the next false result can only come from the inactive root.
    own->setEnabled(true);
    root->setActive(false);
    EXPECT_FALSE(Quarn_Helper::Enabled(own)) << "an inactive ancestor";
    EXPECT_FALSE(Quarn_Helper::Enabled(nullptr)) << "absent";
}

TEST_F(HelperObjectTest, HierarchyMessagesVisitTheObjectThenChildrenFromTheLast) {
    // Visitor belongs to this test alone, so its receiver is registered by hand before the
    // component is added to objects.
    engine::TypeRegistry::instance().add<Visitor>("HelperObjectTestVisitor");
    // The list outlives a single test, so names left from an earlier run must go first.
    visits.clear();
    SceneObject* root = scene().createObject("Root");
    SceneObject* a = scene().createObject("A", root);
    SceneObject* b = scene().createObject("B", root);
    // A is created before B but visited after it, and its child A1 comes after A.
    SceneObject* a1 = scene().createObject("A1", a);
    for (SceneObject* o : {root, a, b, a1}) o->addComponent<Visitor>();
    Quarn_Helper::SendToHierarchy(root, "OnAlphaTexReplaced");
    EXPECT_EQ(visits, (std::vector<std::string>{"Root", "B", "A", "A1"})) << "object, then B, then A";
    visits.clear();
    // Given a component, the helper sends to the object that holds it. The child A1 has a Visitor
    // too and must stay silent.
    Quarn_Helper::SendToObject(a->getComponent<Visitor>(), "OnAlphaTexReplaced");
    EXPECT_EQ(visits, std::vector<std::string>{"A"}) << "only the component's own object";
    // The list is not cleared here: its size must stay at the 1 left by the call before.
    Quarn_Helper::SendToHierarchy(nullptr, "OnAlphaTexReplaced");
    Quarn_Helper::SendToObject(nullptr, "OnAlphaTexReplaced");
    EXPECT_EQ(visits.size(), 1u) << "absent targets receive nothing";
}

TEST_F(HelperObjectTest, StealthSetMarksAndRestoresHideFlags) {
    SceneObject* o = scene().createObject("Holder");
    // A flag other than 0 is needed, so that restoring the old value can be told from merely
    // clearing it.
    o->setHideFlags(engine::HideFlags::DontSaveInBuild);
    Quarn_Helper::BeginStealthSet(o);
    EXPECT_EQ(o->hideFlags(), 52u) << "do-not-save combination";
    Quarn_Helper::EndStealthSet();
    EXPECT_EQ(o->hideFlags(), engine::HideFlags::DontSaveInBuild) << "restored";
    // An absent object must not replace the remembered one. The flags are then cleared by hand,
    // and End has to write the remembered value back to the same holder, which shows that the
    // memory also survives the first End.
    Quarn_Helper::BeginStealthSet(nullptr);
    o->setHideFlags(0);
    Quarn_Helper::EndStealthSet();
    EXPECT_EQ(o->hideFlags(), engine::HideFlags::DontSaveInBuild) << "the memory stays after an absent object";

    auto* r = o->addComponent<engine::SpriteRenderer>();
    engine::Material* m = engine::Material::create("Plain");
    Quarn_Helper::StealthSet(r, m);
    EXPECT_EQ(r->sharedMaterial(), m) << "material assigned";
    // The cast names the target type for a null renderer; the call only has to return.
    Quarn_Helper::StealthSet(static_cast<engine::Drawable*>(nullptr), m);
}
