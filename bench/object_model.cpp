// needs: none
// What the object model costs: cloning a 50-object template and sending a message through a
// 100-object hierarchy.
#include <benchmark/benchmark.h>

#include "engine/core/Messages.h"
#include "engine/core/Scene.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

namespace {

// The component carried by the benchmark trees: a few fields of different kinds for cloning, and a
// receiver for the message run.
class Payload : public engine::Component {
public:
    int Value = 0;
    float Scale = 1.0f;
    std::string Label = "payload";
    engine::Ref<engine::SceneObject> Link;
    int hits = 0;
    // Ties names to members. The receiver name must match the string given to sendToHierarchy.
    static void describe(engine::TypeBuilder<Payload>& t) {
        t.field("Value", &Payload::Value);
        t.field("Scale", &Payload::Scale);
        t.field("Label", &Payload::Label);
        t.field("Link", &Payload::Link);
        t.receiver("Poke", &Payload::Poke);
    }
    void Poke(const int& n) { hits += n; }
};

// Builds a tree with three children per node, and returns its root. The root carries no Payload,
// so count objects hold count - 1 components.
engine::SceneObject* buildTree(engine::Scene& scene, int count) {
    engine::SceneObject* root = scene.createObject("Root");
    std::vector<engine::SceneObject*> all{root};
    for (int i = 1; i < count; ++i) {
        // The parent's index is always below i, so it already exists: nodes 1 to 3 hang from 0, 4
        // to 6 from 1, and node 49 from 16.
        engine::SceneObject* parent = all[static_cast<size_t>(i - 1) / 3];
        engine::SceneObject* o = scene.createObject("Node" + std::to_string(i), parent);
        auto* p = o->addComponent<Payload>();
        p->Value = i;
        p->Link = engine::Ref<engine::SceneObject>(parent);
        all.push_back(o);
    }
    return root;
}

// The source tree lives in the templates scene and the copies go to the active one, so clearing up
// a copy leaves the source alone.
void BM_CloneTemplate50(benchmark::State& state) {
    engine::TypeRegistry::instance().add<Payload>("Payload");
    engine::Scene::resetAll();
    engine::SceneObject* root = buildTree(engine::Scene::templates(), 50);
    engine::Template tmpl(root);
    engine::Scene& live = engine::Scene::active();
    for (auto _ : state) {
        engine::SceneObject* copy = live.instantiate(tmpl);
        benchmark::DoNotOptimize(copy);
        // Removing the copy is untimed, and doing it each round keeps the live scene from growing.
        state.PauseTiming();
        live.destroyImmediate(copy);
        live.endOfFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_CloneTemplate50);

void BM_HierarchyMessage100(benchmark::State& state) {
    engine::TypeRegistry::instance().add<Payload>("Payload");
    engine::Scene::resetAll();
    engine::SceneObject* root = buildTree(engine::Scene::active(), 100);
    // Each Payload reached adds 1 to its hits; 99 of the 100 objects have one.
    for (auto _ : state) engine::sendToHierarchy(root, "Poke", 1);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HierarchyMessage100);

// Closing a scene of many root objects (each with a component): the time per object stays flat
// from 25,000 to 100,000 roots when closing is linear (compare the per-item rates of the three).
void BM_CloseSceneRoots(benchmark::State& state) {
    engine::TypeRegistry::instance().add<Payload>("Payload");
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Every round refills an emptied scene off the clock.
        engine::Scene::resetAll();
        engine::Scene& live = engine::Scene::active();
        for (int i = 0; i < count; ++i) live.createObject("Root")->addComponent<Payload>();
        state.ResumeTiming();
        // A separate list from the scene's own, copied after timing resumes, so the copy is part
        // of the measured time.
        std::vector<engine::SceneObject*> roots(live.roots());
        live.destroyAllNow(roots);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Gives Complexity() the size to fit the three timings against.
    state.SetComplexityN(count);
}
BENCHMARK(BM_CloseSceneRoots)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
