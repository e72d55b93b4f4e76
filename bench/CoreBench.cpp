// The engine core's hot paths: copying templates and one frame over many behaviours.
#include <benchmark/benchmark.h>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"

namespace {

class BenchSpinner : public Engine::Behaviour {
    RR_TYPE(BenchSpinner)
public:
    float speed = 1;
    Engine::Ref<Engine::GameObject> target;
    void Update() override { angle += speed * Engine::Time::DeltaTime(); }
    void FixedUpdate() override { ++steps; }
    float angle = 0;
    int steps = 0;
};

RR_REGISTER(BenchSpinner, Engine::Behaviour) {
    RR_FIELD(speed);
    RR_FIELD(target);
}

// A 50-object template: a root with 7 branches of 7 leaves, each with a behaviour pointing at the root.
Engine::GameObject* MakeTemplate() {
    auto* root = new Engine::GameObject("Root");
    for (int b = 0; b < 7; ++b) {
        auto* branch = new Engine::GameObject("Branch");
        branch->transform().SetParent(&root->transform(), false);
        for (int l = 0; l < 7; ++l) {
            auto* leaf = new Engine::GameObject("Leaf");
            leaf->transform().SetParent(&branch->transform(), false);
        }
    }
    return root;
}

void BM_CopyTemplate50(benchmark::State& state) {
    Engine::World world;
    Engine::GameObject* tmpl = MakeTemplate();
    // Components go on after the tree is built so the detached template never wakes.
    struct Add {
        static void All(Engine::GameObject* g, Engine::GameObject* root) {
            auto* s = g->AddComponent<BenchSpinner>();
            s->target = root;
            for (size_t i = 0; i < g->transform().ChildCount(); ++i)
                All(g->transform().GetChild(i)->gameObject(), root);
        }
    };
    Add::All(tmpl, tmpl);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Engine::GameObject* copy = world.Instantiate(*tmpl, Engine::Vec3{float(i), 0, 0}, 0);
            benchmark::DoNotOptimize(copy);
        }
        state.PauseTiming();
        for (Engine::GameObject* r : std::vector<Engine::GameObject*>(world.Roots())) world.Destroy(r);
        world.Frame(0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    Engine::World::DestroyDetached(tmpl);
}
BENCHMARK(BM_CopyTemplate50)->Unit(benchmark::kMillisecond);

void BM_Frame10000Behaviours(benchmark::State& state) {
    Engine::World world;
    for (int i = 0; i < 10000; ++i) world.CreateObject("Spinner")->AddComponent<BenchSpinner>();
    world.Frame(1.0 / 60);  // first frame runs Start
    for (auto _ : state) world.Frame(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame10000Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
