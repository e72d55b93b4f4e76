// The test stages played headless from their committed replays: the real Gaming scene, stage records,
// templates and art, with physics, animation and the replayed keys, from loading the scene to the outcome
// panel. Reports simulated seconds per wall second: of the simulation (the stage's own clock against the
// wall time of its frames) and of the whole run (loading and teardown too); the crowd run adds enemies and
// projectiles and reports how many were alive.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Features/MoveController.h"
#include "Scripts/Features/Shooter.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/PlayerSave.h"
#include "bench/Crowd.h"
#include "bench/ReplayRun.h"

namespace {

// Wall seconds of one run, apart: the simulation (the frames from the first to the outcome panel) and the
// rest (loading the scene and the crowd, the crowd's counts and fingerprint, the teardown).
struct RunTimes {
    double frames = 0, other = 0;
};

double Since(std::chrono::steady_clock::time_point& t) {
    const auto now = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(now - t).count();
    t = now;
    return s;
}

// One whole run; returns the simulated seconds (frames × frame time), or -1 when it did not end. `won`
// tells whether it ended in a win.
double PlayOnce(const std::string& replay, RunTimes& times, Bench::Crowd* crowd = nullptr,
                bool* won = nullptr) {
    auto t = std::chrono::steady_clock::now();
    double simulated = -1;
    {
        Bench::ReplayRun run;
        if (!run.Load(replay, Bench::StageOf(replay))) return -1;
        if (crowd) Bench::Populate(run.world, *crowd);
        run.Play();
        Core::GamingManager* gm = run.Manager();
        times.other += Since(t);
        int frames = 0;
        while (gm && !gm->RunEnded() && frames < 60 * 120) {
            run.Frame();
            ++frames;
            if (crowd && frames % 60 == 0) {
                times.frames += Since(t);
                Bench::CountCrowd(run.world, *crowd);
                crowd->projectilesMin = std::min(crowd->projectilesMin, crowd->projectilesAlive);
                times.other += Since(t);
            }
        }
        times.frames += Since(t);
        if (won) *won = gm && gm->IsWin();
        if (gm && gm->RunEnded()) simulated = frames * run.options.frameTime;
    }
    times.other += Since(t);
    return simulated;
}

void BM_StageRun(benchmark::State& state, const char* replayName, int enemies, int projectiles) {
    Bench::UseSourceAssetsAndNoProfile();
    const std::string replay = Bench::ReplayFolder() + replayName;
    double simulated = 0;
    RunTimes times;
    for (auto _ : state) {
        Bench::Crowd crowd{enemies, projectiles};
        bool won = false;
        double s = PlayOnce(replay, times, enemies + projectiles > 0 ? &crowd : nullptr, &won);
        state.counters["won"] = won ? 1 : 0;
        if (enemies + projectiles > 0) {
            state.counters["enemies"] = crowd.enemiesAlive;
            state.counters["projectiles_min"] = crowd.projectilesMin;
            char label[32];
            std::snprintf(label, sizeof label, "fingerprint %08x", crowd.fingerprint);
            state.SetLabel(label);
        }
        if (s < 0) {
            state.SkipWithError("the stage did not end");
            break;
        }
        simulated += s;
    }
    // The simulation's rate is of the frames alone; the whole run's (load and teardown too) beside it.
    const double runs = state.iterations() ? static_cast<double>(state.iterations()) : 1;
    state.counters["sim_s_per_wall_s"] = times.frames > 0 ? simulated / times.frames : 0;
    state.counters["whole_run_sim_s_per_wall_s"] =
        times.frames + times.other > 0 ? simulated / (times.frames + times.other) : 0;
    state.counters["frames_ms"] = times.frames * 1e3 / runs;
    state.counters["load_and_rest_ms"] = times.other * 1e3 / runs;
    state.counters["sim_s_per_run"] = simulated / runs;
}

// Scene load, stage build and the run to the outcome panel, as one iteration.
BENCHMARK_CAPTURE(BM_StageRun, Meadow, "MeadowWin.replay", 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StageRun, Rooftops, "RooftopsWin.replay", 0, 0)->Unit(benchmark::kMillisecond);
// The boss fights: the boss, its shots, the attack balls and their homing shots, to the win panel.
BENCHMARK_CAPTURE(BM_StageRun, ZombieKun, "ZombieKunWin.replay", 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StageRun, StoryZombieKun, "StoryZombieKunWin.replay", 0, 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StageRun, GhostHead, "GhostHeadWin.replay", 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StageRun, PeaRaider, "PeaRaiderWin.replay", 0, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StageRun, StoryPeaRaider, "StoryPeaRaiderWin.replay", 0, 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StageRun, Shikigami, "ShikigamiWin.replay", 0, 0)->Unit(benchmark::kMillisecond);
// Meadow with 200 shooting plants and 500 more projectiles in flight (the plants' own peas come on top).
BENCHMARK_CAPTURE(BM_StageRun, MeadowCrowd, "MeadowWin.replay", 200, 500)->Unit(benchmark::kMillisecond);

}  // namespace
