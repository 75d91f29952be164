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

}  // namespace physicstest
