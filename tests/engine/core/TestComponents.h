/*
 * Gives tests components whose behaviour can be observed from outside. Recorder writes its hooks
 * and messages as text into one shared journal, prefixed with its Label, so a test can compare
 * order across several objects. Listener only counts. Both must be registered through
 * registerTestTypes before code looks them up by name.
 */
#pragma once
// Small component types used by the object-model tests.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/data/TypeRegistry.h"

namespace enginetest {

/// Records every hook and message it gets into a shared journal.
struct Journal {
    // The list is a function-local static shared by the whole process, so a test has to clear it
    // before comparing.
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static void add(std::string s) { lines().push_back(std::move(s)); }
};

class Recorder : public engine::Component {
public:
    std::string Label = "r";
    int Count = 3;
    engine::Ref<engine::SceneObject> Target;
    engine::Ref<Recorder> Peer;
    std::vector<int> Numbers;
    int working = 0;  // not saved

    // Binds names to members; working and ticks are left out, so the registry does not know them.
    static void describe(engine::TypeBuilder<Recorder>& t) {
        t.field("Label", &Recorder::Label);
        t.field("Count", &Recorder::Count);
        t.field("Target", &Recorder::Target);
        t.field("Peer", &Recorder::Peer);
        t.field("Numbers", &Recorder::Numbers);
        t.receiver("Ping", &Recorder::Ping);
        t.receiver("Hit", &Recorder::Hit);
        t.operation("Add", &Recorder::Add);
    }
    void Ping() { Journal::add(Label + ".Ping"); }
    // The cast drops the fraction: 2.9 is logged as "Hit 2".
    void Hit(const float& amount) { Journal::add(Label + ".Hit " + std::to_string(static_cast<int>(amount))); }
    void Add(int n) { Count += n; }

protected:
    void OnCreated() override { Journal::add(Label + ".created"); }
    void OnEnabled() override { Journal::add(Label + ".enabled"); }
    void OnDisabled() override { Journal::add(Label + ".disabled"); }
    void OnDestroyed() override { Journal::add(Label + ".destroyed"); }
    void OnStart() override { Journal::add(Label + ".start"); }
    // Ticks are counted, not journaled, so expected journals do not depend on the number of
    // frames.
    void OnTick() override { ++ticks; }

public:
    int ticks = 0;
};

/// Receives "Ping" without the argument form.
class Listener : public engine::Component {
public:
    int pings = 0;
    static void describe(engine::TypeBuilder<Listener>& t) { t.receiver("Ping", &Listener::Ping); }
    void Ping() { ++pings; }
};

inline void registerTestTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.add<Recorder>("Recorder");
    r.add<Listener>("Listener");
}

}  // namespace enginetest
