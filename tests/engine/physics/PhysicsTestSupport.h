#pragma once
// Shared fixture and helper components for the physics tests.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"

namespace physicstest {

using engine::Vec2;
using engine::Vec3;

/// Records every contact its object receives.
class ContactRecorder : public engine::Component {
public:
    std::vector<engine::TriggerContact> triggers;
    std::vector<engine::CollisionContact> collisions;
    /// Called on each contact (after recording), e.g. to destroy things.
    std::function<void(ContactRecorder&)> onContact;

protected:
    void OnTriggerContact(const engine::TriggerContact& c) override {
        triggers.push_back(c);
        if (onContact) onContact(*this);
    }
    void OnCollisionContact(const engine::CollisionContact& c) override {
        collisions.push_back(c);
        if (onContact) onContact(*this);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::TypeRegistry::instance().add<ContactRecorder>("ContactRecorder");
        engine::Scene::resetAll();
        engine::Physics::reset();
    }
    void TearDown() override {
        engine::Scene::resetAll();
        engine::Physics::reset();
    }

    engine::Scene& scene() { return engine::Scene::active(); }

    engine::SceneObject* object(const std::string& name, Vec2 position = {0, 0}, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = scene().createObject(name, parent);
        o->transform().setLocalPosition(Vec3(position, 0.0f));
        return o;
    }

    /// A static axis-aligned box collider (no rigid body).
    engine::BoxCollider* staticBox(const std::string& name, Vec2 center, Vec2 size) {
        auto* b = object(name, center)->addComponent<engine::BoxCollider>();
        b->setSize(size);
        return b;
    }

    /// A dynamic body with a box collider.
    engine::RigidBody* dynamicBox(const std::string& name, Vec2 center, Vec2 size) {
        engine::SceneObject* o = object(name, center);
        auto* rb = o->addComponent<engine::RigidBody>();
        o->addComponent<engine::BoxCollider>()->setSize(size);
        return rb;
    }

    static void steps(int n) {
        for (int i = 0; i < n; ++i) engine::Physics::step(0.02f);
    }

    static Vec2 position(const engine::SceneObject* o) {
        const Vec3 p = o->transform().position();
        return {p.x, p.y};
    }
};

/// Ground polygon: a wide slab with a bumpy top, top surface at y = 0.
inline std::vector<Vec2> groundOutline() {
    return {{-10, -2}, {10, -2}, {10, 0}, {5, 0}, {0, 0}, {-5, 0}, {-10, 0}};
}

/// A square ring: outer square of half size `outer` with a square hole of half size `inner`.
inline std::vector<std::vector<Vec2>> ring(float outer, float inner) {
    return {{{-outer, -outer}, {outer, -outer}, {outer, outer}, {-outer, outer}},
            {{-inner, -inner}, {inner, -inner}, {inner, inner}, {-inner, inner}}};
}

/// A strip with `teeth` square notches along its bottom (one reflex corner pair per tooth), its
/// top-left corner at `at` + (0, 1).
inline std::vector<Vec2> comb(int teeth, Vec2 at = {0, 0}) {
    std::vector<Vec2> pts{{0, 1}, {0, 0}};
    for (int i = 0; i < teeth; ++i) {
        pts.push_back({i + 0.5f, 0});
        pts.push_back({i + 0.5f, -1});
        pts.push_back({i + 1.0f, -1});
        pts.push_back({i + 1.0f, 0});
    }
    pts.push_back({teeth + 1.0f, 0});
    pts.push_back({teeth + 1.0f, 1});
    for (Vec2& p : pts) p += at;
    return pts;
}

/// A w x h slab whose rim zigzags by `jag` every `step`: hundreds of points, deeply concave.
inline std::vector<Vec2> raggedSlab(float w, float h, float jag, float step) {
    std::vector<Vec2> l;
    int k = 0;
    for (float x = 0; x < w; x += step) l.push_back({x, (k++ % 2) * jag});
    for (float y = 0; y < h; y += step) l.push_back({w - (k++ % 2) * jag, y});
    for (float x = w; x > 0; x -= step) l.push_back({x, h - (k++ % 2) * jag});
    for (float y = h; y > 0; y -= step) l.push_back({(k++ % 2) * jag, y});
    return l;
}

}  // namespace physicstest
