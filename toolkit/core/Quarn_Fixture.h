#pragma once
// A fixture: a component on a child object of a destructible that marks an anchor point of it.
// After every alpha change and every split it tests, at the next frame tick, the destructible's
// alpha under the anchor; once the pixel there is cut away the fixture destroys itself (or its
// Target). Copies of one fixture made by a split share an identity: the copy whose piece still
// holds the anchor pixel removes its twins on the other pieces.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace engine

class Quarn_Destructible;
class Quarn_SplitData;

class Quarn_Fixture : public engine::Component {
public:
    /// Every enabled fixture, in enabling order (main thread only).
    static inline std::vector<Quarn_Fixture*> AllFixtures;

    /// Anchor point in the fixture object's local space. Default (0, 0, 0).
    engine::Vec3 Offset{0.0f, 0.0f, 0.0f};
    /// What is destroyed along with the fixture; empty: the fixture's own object.
    engine::Ref<engine::Component> Target;
    /// Compared with the anchor pixel's alpha byte (0..255): below it the fixture goes. Editor
    /// range 0.01 to 1, so the fixture goes exactly when that pixel is fully transparent. Default 0.5.
    float Threshold = 0.5f;
    /// This fixture holds a detachable sprite. Default true.
    bool Pinned = true;

    static void describe(engine::TypeBuilder<Quarn_Fixture>& t);

    /// Destroys Target and then this component when Target is set, else this fixture's object.
    void DestroyFixture();
    /// The first fixture named `name` among the active descendants (itself included) of the
    /// nearest destructible at or above node; nullptr when there is none or node is absent.
    static Quarn_Fixture* FindFixture(std::string_view name, engine::SceneObject* node);

    /// Identity shared by the copies of one fixture after a split; 0 before the first split.
    std::int32_t FixtureID() const { return fixtureID; }
    /// The last identity handed out.
    static std::int32_t NextFixtureID() { return nextFixtureID; }
    /// True when the fixture is absent, destroyed, or its own or an ancestor's destruction is pending.
    static bool IsGone(const Quarn_Fixture* fixture);

    /// "OnAlphaTexReplaced" and "OnAlphaTexModified" receiver: test again at the next frame tick.
    void OnAlphaTexChanged();
    /// "OnDestructibleSplit" receiver: a new identity on the existing object, and a test due.
    void OnDestructibleSplit(const Quarn_SplitData& splitData);

    /// Empties AllFixtures and sets the last identity handed out (tests).
    static void ResetStatics(std::int32_t lastFixtureID = 1);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    /// Runs the alpha test when one is due.
    void OnTick() override;

private:
    /// Identities wrap back to 1 after this one.
    static constexpr std::int32_t kLastFixtureID = 1000001;
    static inline std::int32_t nextFixtureID = 1;

    engine::Ref<Quarn_Destructible> destructible;
    bool dirty = true;
    // Saved, so that the copies made by a split keep it.
    std::int32_t fixtureID = 0;
};
