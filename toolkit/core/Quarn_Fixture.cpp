/*
 * Keeps an anchor only while the pixel beneath it survives. Alpha and split messages merely set a
 * flag and the next tick does the test, so several changes between two ticks cost one lookup. A
 * surviving fixture then searches the shared registry of enabled fixtures for others with its
 * identity and destroys them.
 */
#include "toolkit/core/Quarn_Fixture.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/data/TypeRegistry.h"
#include "toolkit/core/Quarn_Destructible.h"
#include "toolkit/core/Quarn_Helper.h"
#include "toolkit/core/Quarn_SplitData.h"

void Quarn_Fixture::describe(engine::TypeBuilder<Quarn_Fixture>& t) {
    t.field("Offset", &Quarn_Fixture::Offset);
    t.field("Target", &Quarn_Fixture::Target);
    t.field("Threshold", &Quarn_Fixture::Threshold);
    t.field("Pinned", &Quarn_Fixture::Pinned);
    t.field("fixtureID", &Quarn_Fixture::fixtureID);
    t.receiver("OnAlphaTexReplaced", &Quarn_Fixture::OnAlphaTexChanged);
    t.receiver("OnAlphaTexModified", &Quarn_Fixture::OnAlphaTexChanged);
    t.receiver("OnDestructibleSplit", &Quarn_Fixture::OnDestructibleSplit);
    t.operation("DestroyFixture", &Quarn_Fixture::DestroyFixture);
}

void Quarn_Fixture::ResetStatics(std::int32_t lastFixtureID) {
    AllFixtures.clear();
    nextFixtureID = lastFixtureID;
}

void Quarn_Fixture::OnEnabled() { AllFixtures.push_back(this); }

void Quarn_Fixture::OnDisabled() {
    auto it = std::find(AllFixtures.begin(), AllFixtures.end(), this);
    if (it != AllFixtures.end()) AllFixtures.erase(it);
}

bool Quarn_Fixture::IsGone(const Quarn_Fixture* fixture) {
    if (fixture == nullptr || !fixture->alive() || fixture->destroyPending()) return true;
    // Destroying an ancestor takes this object with it, but the pending mark may sit on the
    // ancestor alone, so the whole parent chain is checked.
    for (const engine::SceneObject* o = &fixture->object(); o != nullptr; o = o->parent())
        if (o->destroyPending()) return true;
    return false;
}

void Quarn_Fixture::OnAlphaTexChanged() { dirty = true; }

void Quarn_Fixture::OnDestructibleSplit(const Quarn_SplitData& splitData) {
    // The existing object takes a new identity while a clone keeps the one it was copied with; the
    // two match only when the copy is made after this assignment.
    if (!splitData.IsClone) {
        // The counter holds the last identity given out, so from a start of 1 the first one is 2;
        // after 1000001 comes 1, and 0 is never handed out.
        nextFixtureID = nextFixtureID < kLastFixtureID ? nextFixtureID + 1 : 1;
        fixtureID = nextFixtureID;
    }
    dirty = true;
}

void Quarn_Fixture::OnTick() {
    // A twin removed earlier in this frame ticks until the end of the frame; it must not remove
    // the copy that removed it.
    if (!dirty || IsGone(this)) return;
    dirty = false;
    destructible = Quarn_Helper::GetComponentUpwards<Quarn_Destructible>(&object());
    Quarn_Destructible* d = destructible.get();
    if (d == nullptr) return;

    const engine::Vec3 anchor = transform().transformPoint(Offset);
    const std::uint8_t alpha = d->GetAlpha(engine::Vec2(anchor.x, anchor.y));
    // With the default 0.5 an alpha byte of 0 fails and 1 already passes.
    if (static_cast<float>(alpha) < Threshold) {
        DestroyFixture();
        return;
    }
    // Fixtures that were never split all have identity 0; without this exit they would match and
    // destroy each other.
    if (fixtureID < 1) return;
    // Destruction is deferred, so the registry does not change during the walk.
    for (std::size_t i = AllFixtures.size(); i-- > 0;) {
        Quarn_Fixture* other = AllFixtures[i];
        if (other == this || other->fixtureID != fixtureID || IsGone(other)) continue;
        other->DestroyFixture();
    }
}

void Quarn_Fixture::DestroyFixture() {
    if (engine::Component* target = Target.get()) {
        Quarn_Helper::Destroy(target);
        Quarn_Helper::Destroy(this);
    } else {
        Quarn_Helper::Destroy(&object());
    }
}

Quarn_Fixture* Quarn_Fixture::FindFixture(std::string_view name, engine::SceneObject* node) {
    if (node == nullptr) return nullptr;
    Quarn_Destructible* d = Quarn_Helper::GetComponentUpwards<Quarn_Destructible>(node);
    if (d == nullptr) return nullptr;
    for (Quarn_Fixture* f : d->object().getComponentsInChildren<Quarn_Fixture>(false))
        if (f->object().name() == name) return f;
    return nullptr;
}
