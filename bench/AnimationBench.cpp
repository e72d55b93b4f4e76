// The animation step: 500 animators, two layers each, every layer's clip with 4 curves and an event.
// Also counts heap allocations during the measured frames (there should be none once running).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "tests/Support/AllocationCounter.h"
#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/Register.h"
#include "Engine/Data/AssetDatabase.h"


namespace {

// The target of the attack clips' tint and amount curves and of every clip's event; the
// registration below makes these members reachable by name.
class BenchAnimated : public Engine::Behaviour {
    RR_TYPE(BenchAnimated)
public:
    Engine::Color tint;
    float amount = 0;
    int steps = 0;
    void Event_Step() { ++steps; }
};

RR_REGISTER(BenchAnimated, Engine::Behaviour) {
    RR_FIELD(tint);
    RR_FIELD(amount);
    RR_METHOD(Event_Step);
}

// Builds and prepares a clip, then gives it to the asset database, which owns it from then on. The
// returned pointer is good only as long as the database keeps the clip.
Engine::AnimationClip* MakeClip(const char* name, float length, bool loop,
                                std::initializer_list<std::pair<const char*, const char*>> curves) {
    auto clip = std::make_unique<Engine::AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    std::string error;
    for (auto [path, property] : curves) {
        Engine::ClipCurve c;
        c.path = path;
        // A property that can't be resolved ends the run, so a broken setup is never timed.
        if (!c.SetProperty(property, error)) std::abort();
        // Five keys at even steps with values 0, 1, 0, 1, 0: a 0.4 s clip has them at 0, 0.1, 0.2,
        // 0.3 and 0.4. First and last agree, so a loop closes without a jump.
        for (int k = 0; k <= 4; ++k) {
            Engine::ClipKey key;
            key.time = length * static_cast<float>(k) / 4;
            for (float& v : key.value) v = static_cast<float>(k % 2);
            c.keys.push_back(key);
        }
        clip->curves.push_back(std::move(c));
    }
    clip->events.push_back({length * 0.5f, "Event_Step", {}});
    if (!clip->Prepare(error)) std::abort();
    // Taken before the move below empties the unique_ptr.
    Engine::AnimationClip* raw = clip.get();
    Engine::AssetDatabase::Add(Engine::AnimationClip::StaticType(), name, std::move(clip));
    return raw;
}

// Layer 0 loops a run; layer 1 swings between two attacks that play once and hand over on their end.
Engine::AnimatorController* MakeController() {
    auto* run = MakeClip("Bench/Run", 1.f, true,
                         {{"", "localPosition.x"},
                          {"", "localPosition.y"},
                          {"Body", "localEulerAngles.z"},
                          {"Body", "localScale.x"}});
    auto* slashA = MakeClip("Bench/SlashA", 0.4f, false,
                            {{"", "BenchAnimated.tint"},
                             {"", "BenchAnimated.amount"},
                             {"Body", "localScale.y"},
                             {"", "localPosition.x"}});
    auto* slashB = MakeClip("Bench/SlashB", 0.3f, false,
                            {{"", "BenchAnimated.tint"},
                             {"", "BenchAnimated.amount"},
                             {"Body", "localScale.y"},
                             {"", "localPosition.x"}});
    auto c = std::make_unique<Engine::AnimatorController>();
    Engine::AnimatorLayer body;
    body.states.push_back({"Run", run});
    Engine::AnimatorLayer mouth;
    mouth.states.push_back({"SlashA", slashA});
    mouth.states.push_back({"SlashB", slashB});
    // The numbers are places in mouth.states: 0 is SlashA, 1 is SlashB, so the order of the
    // push_backs above matters.
    mouth.transitions.push_back({0, 1, true, {}});
    mouth.transitions.push_back({1, 0, true, {}});
    c->layers.push_back(std::move(body));
    c->layers.push_back(std::move(mouth));
    std::string error;
    if (!c->Prepare(error)) std::abort();
    Engine::AnimatorController* raw = c.get();
    Engine::AssetDatabase::Add(Engine::AnimatorController::StaticType(), "Bench/Fighter", std::move(c));
    return raw;
}

void BM_Animate500Animators(benchmark::State& state) {
    // The library may call this function several times, and each call adds the same asset names
    // again, so the earlier ones are dropped first.
    Engine::AssetDatabase::Clear();
    Engine::World world;
    Engine::AnimationSystem system(world);
    world.AddSystem(&system);
    Engine::AnimatorController* controller = MakeController();
    std::vector<Engine::Animator*> animators;
    for (int i = 0; i < 500; ++i) {
        Engine::GameObject* g = world.CreateObject("Fighter");
        // The child's name must match the "Body" path in the clips' curves; an empty path means
        // the animated object itself.
        world.CreateObject("Body", &g->transform());
        g->AddComponent<BenchAnimated>();
        auto* a = g->AddComponent<Engine::Animator>();
        a->SetController(controller);
        // Seven speeds from 0.8 to 1.2 in turn; i = 3 gives 1.0.
        a->speed = 0.8f + 0.4f * static_cast<float>(i % 7) / 6.f;  // out of step with each other
        animators.push_back(a);
    }
    const float dt = 1.f / 60.f;
    // 120 steps make 2 s, or 1.6 s of clip time at the slowest speed: enough for the 1 s run and
    // for both attacks, 0.7 s together.
    for (int i = 0; i < 120; ++i) system.Animate(dt);  // bind and run through every state once

    // Read after the warm-up, so that setup and first-use allocations stay out of the count.
    long allocationsBefore = static_cast<long>(TestSupport::AllocationCount());
    for (auto _ : state) system.Animate(dt);
    long allocations = static_cast<long>(TestSupport::AllocationCount()) - allocationsBefore;

    // The library picks the number of iterations, so the total is divided by it to be comparable
    // between runs.
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["animators"] = 500;
    // Detached while both still exist: the system is declared after the world and is therefore
    // destroyed first.
    world.RemoveSystem(&system);
}
// The time reported is for one step of all 500 animators, not for each.
BENCHMARK(BM_Animate500Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
