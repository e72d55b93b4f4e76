// The hero over a long generated course (the tests' course: lands, slopes, boards, ropes, gates), run
// headless at 60 frames a second with a player's jumps and dives: simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/Character/HeroFixture.h"

namespace {

struct Course {
    HeroTest::HeroWorld w;
    float end = 0;
    Course() {
        end = HeroTest::BuildCourse(w, 7, 400);
        w.MakeHero({0, 0.5f});
    }
    // One 60-fps frame, with a player's jumps and dives.
    void Frame(int n) {
        Character::CharacterInputController& input = w.Input();
        if (n % 70 == 0 || n % 70 == 20) input.CommandJump();
        if (n % 90 == 45) input.CommandDive();
        w.world.Frame(1.0 / 60);
    }
};

void BM_HeroRunsALongCourse(benchmark::State& state) {
    auto course = std::make_unique<Course>();
    int n = 0;
    double simulated = 0;
    int courses = 1, deaths = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) course->Frame(n++);
        simulated += 1.0;
        // Start over well before the hero reaches the course's end.
        if (course->w.HeroAt().x > course->end - 200 || !course->w.hero->IsAlive()) {
            state.PauseTiming();
            deaths += !course->w.hero->IsAlive();
            ++courses;
            course = std::make_unique<Course>();
            n = 0;
            state.ResumeTiming();
        }
    }
    state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["courses"] = courses;
    state.counters["deaths"] = deaths;
}
BENCHMARK(BM_HeroRunsALongCourse)->Unit(benchmark::kMillisecond);

}  // namespace
