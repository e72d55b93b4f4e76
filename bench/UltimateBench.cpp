// What an ultimate skill costs a frame, headless: the ultimates' gallery played from its winning replay
// (the real scene, hero, records, templates and art), every frame timed on its own. Frames of plain
// running (no skill object alive, nothing stopped or slowed) are set against the frames in which an
// ultimate's objects are alive: the hand with its eyes, the bomb and its burst, the burning skull with its
// fireballs and their splashes, the meatball. The run is deterministic, so frame i is the same work in
// every run; each frame's time is the least of several runs, which leaves the work and drops the
// machine's noise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/UI/UISystem.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Features/AutoShoot.h"
#include "Scripts/Features/MoveController.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Skills/EyeLine.h"
#include "Scripts/Skills/Meatball.h"
#include "Scripts/Skills/ZombieHandBomb.h"
#include "bench/ReplayRun.h"

namespace {

// What one frame was, looked at after it ran (outside the timing).
struct FrameInfo {
    double seconds = 0;
    int steps = 0;                                // physics steps in the frame
    bool plain = false;                           // running, no skill object alive, time at its own pace
    bool skill = false;                           // some object of an ultimate alive
    int fireballs = 0, splashes = 0, others = 0;  // the skills' objects alive after it
};

struct StepCounter : Engine::WorldSystem {
    int steps = 0;
    void PhysicsStep(float) override { ++steps; }
};

// Copies of a template keep its name; effects are scene roots.
int CountRoots(const Engine::World& world, const std::string& name) {
    int n = 0;
    for (const Engine::GameObject* g : world.Roots()) n += g->Name() == name;
    return n;
}

void Look(const Engine::World& world, FrameInfo& f) {
    std::vector<Features::MoveController*> movers;
    world.FindObjectsOfType(movers);
    for (const Features::MoveController* m : movers) f.fireballs += m->gameObject()->Name() == "Fireball";
    f.splashes = CountRoots(world, "FireSplash");
    f.others = CountRoots(world, "GhostHand") + CountRoots(world, "GhostBlast") +
               (world.FindObjectOfType<Skills::EyeLine>() != nullptr) +
               (world.FindObjectOfType<Skills::ZombieHandBomb>() != nullptr) +
               (world.FindObjectOfType<Skills::Meatball>() != nullptr);
    std::vector<Features::AutoShoot*> shooters;
    world.FindObjectsOfType(shooters);
    for (const Features::AutoShoot* a : shooters) f.others += a->camp == Enumerations::Camp::Zombie;
    f.skill = f.fireballs + f.splashes + f.others > 0;
    const Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    const Character::CharacterUltimateSkillController* ultimate =
        hero ? hero->UltimateSkillModule() : nullptr;
    f.plain = hero && hero->IsAlive() && !f.skill && !(ultimate && ultimate->IsCasting()) &&
              Engine::Time::TimeScale() == 1 && f.steps > 0;
}

// One run of the replay: each frame's time and what it was; empty when the stage did not end.
std::vector<FrameInfo> PlayOnce(const std::string& replay) {
    std::vector<FrameInfo> frames;
    frames.reserve(60 * 60);
    StepCounter counter;
    Bench::ReplayRun run;
    Engine::UISystem ui(run.world);  // the weapon panel's button is pressed through the menu navigation
    run.world.AddSystem(&counter);
    if (!run.Load(replay, "Galleries/Ultimates")) {
        run.world.RemoveSystem(&counter);
        return {};
    }
    run.Play();
    Core::GamingManager* gm = run.Manager();
    while (gm && !gm->RunEnded() && frames.size() < 60 * 120) {
        counter.steps = 0;
        const auto t0 = std::chrono::steady_clock::now();
        run.Frame();
        FrameInfo f;
        f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        f.steps = counter.steps;
        Look(run.world, f);
        frames.push_back(f);
    }
    const bool ended = gm && gm->RunEnded();
    run.world.RemoveSystem(&counter);
    run.End();
    if (!ended) frames.clear();
    return frames;
}

void BM_UltimateWorstFrame(benchmark::State& state) {
    Bench::UseSourceAssetsAndNoProfile();
    std::vector<FrameInfo> best;
    for (auto _ : state) {
        std::vector<FrameInfo> run = PlayOnce(Bench::ReplayFolder() + "UltimatesWin.replay");
        if (run.empty() || (!best.empty() && run.size() != best.size())) {
            state.SkipWithError("the gallery did not end, or not in the same frame as before");
            return;
        }
        if (best.empty()) best = run;
        for (size_t i = 0; i < run.size(); ++i) best[i].seconds = std::min(best[i].seconds, run[i].seconds);
    }
    // Frames that stepped the physics once, as five of six frames at 60 frames a second on the 50-step
    // clock do: the plain running ones, and those with the most skill objects alive at once.
    auto load = [](const FrameInfo& f) { return f.fireballs + f.splashes + f.others; };
    int peak = 0;
    size_t worst = best.size(), plainWorst = best.size();
    for (size_t i = 0; i < best.size(); ++i) {
        const FrameInfo& f = best[i];
        if (f.plain && (plainWorst == best.size() || f.seconds > best[plainWorst].seconds)) plainWorst = i;
        if (!f.skill) continue;
        peak = std::max(peak, load(f));
        if (worst == best.size() || f.seconds > best[worst].seconds) worst = i;
    }
    std::vector<double> plain, full;
    for (const FrameInfo& f : best) {
        if (f.steps != 1) continue;
        if (f.plain) plain.push_back(f.seconds);
        if (f.skill && load(f) == peak) full.push_back(f.seconds);
    }
    if (plain.empty() || full.empty() || worst == best.size()) {
        state.SkipWithError("no plain running frames or no skill frames");
        return;
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double plainFrame = median(plain), fullFrame = median(full);
    // A plain running frame, and the costliest one (a plant's shot copied in).
    state.counters["plain_frame_us"] = plainFrame * 1e6;
    state.counters["plain_worst_frame_us"] = best[plainWorst].seconds * 1e6;
    // A frame with the most skill objects alive at once (the skull, its fireballs and splashes; or the
    // hand, its eyes, the bomb and its burst).
    state.counters["skill_full_objects"] = peak;
    state.counters["skill_full_frame_us"] = fullFrame * 1e6;
    state.counters["full_over_plain"] = fullFrame / plainFrame;
    // The costliest frame with skill objects alive, whatever else happened in it.
    state.counters["skill_worst_frame"] = static_cast<double>(worst);
    state.counters["skill_worst_frame_us"] = best[worst].seconds * 1e6;
    state.counters["worst_over_plain"] = best[worst].seconds / plainFrame;
    state.counters["worst_over_plain_worst"] = best[worst].seconds / best[plainWorst].seconds;
}
// Each iteration is a whole run of the gallery; seven runs give each frame its least time.
BENCHMARK(BM_UltimateWorstFrame)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
