// A running world in steady state allocates nothing per frame, and the same seed and inputs give the
// same run.
#include <gtest/gtest.h>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "tests/Support/AllocationCounter.h"

using namespace Engine;

namespace {

// Uses the per-frame services together: a routine, a repeating call, random numbers in the fixed
// step and a transform write. An allocation or an unrepeatable step in one of them shows in the
// tests below.
class Worker : public Behaviour {
    RR_TYPE(Worker)
public:
    float x = 0, v = 0;
    int calls = 0;
    void Start() override {
        StartRoutine(Pulse());
        InvokeRepeating("Action_Tick", 0.1f, 0.1f);
    }
    void FixedUpdate() override { v += Random::Range(-1.f, 1.f) * Time::DeltaTime(); }
    void Update() override { x += v * Time::DeltaTime(); }
    void LateUpdate() override { transform().SetLocalPosition({x, 0, 0}); }
    void Action_Tick() { ++calls; }
    // Goes through three kinds of wait in an endless loop, so the routine is still being resumed
    // while allocations are counted.
    Routine Pulse() {
        for (;;) {
            co_await Wait::Seconds(0.05f);
            co_await Wait::NextFrame();
            co_await Wait::FixedStep();
        }
    }
};
RR_REGISTER(Worker, Behaviour) {
    RR_METHOD(Action_Tick);
}

double RunAndHash(uint64_t seed, int frames) {
    World w;
    w.random().Seed(seed);
    for (int i = 0; i < 50; ++i) w.CreateObject("W")->AddComponent<Worker>();
    for (int i = 0; i < frames; ++i) w.Frame(1.0 / 60);
    double h = 0;
    // The factor 31 makes the order count as well as the values: positions 1, 2 give 33, while 2,
    // 1 give 64.
    for (GameObject* g : w.Roots()) h = h * 31 + g->transform().Position().x;
    return h;
}

}  // namespace

TEST(SteadyState, AFrameAllocatesNothing) {
    World w;
    for (int i = 0; i < 1000; ++i) w.CreateObject("W")->AddComponent<Worker>();
    for (int i = 0; i < 30; ++i) w.Frame(1.0 / 60);  // warm up: starts, first waits, list growth
    size_t before = TestSupport::AllocationCount();
    for (int i = 0; i < 120; ++i) w.Frame(1.0 / 60);
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0u);
    // Shows that the workers really ran: 150 frames of 1/60 s are 2.5 s, which is about 25 ticks
    // at 0.1 s.
    EXPECT_GT(w.FindObjectOfType<Worker>()->calls, 10);
}

TEST(SteadyState, SameSeedSameRun) {
    EXPECT_EQ(RunAndHash(5, 200), RunAndHash(5, 200));
    // Without this, a hash that ignored the seed would pass the line above.
    EXPECT_NE(RunAndHash(5, 200), RunAndHash(6, 200));
}
