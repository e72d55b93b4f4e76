// The test stages played headless from their committed replays: the real Gaming scene, stage records,
// templates and art, with physics, animation and the replayed keys, from loading the scene to the outcome
// panel. Reports simulated seconds per wall second (the stage's own clock against the run's wall time);
// the crowd run adds enemies and projectiles and reports how many were alive.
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

// One whole run; returns the simulated seconds (frames × frame time), or -1 when it did not end. `won`
// tells whether it ended in a win.
double PlayOnce(const std::string& replay, Bench::Crowd* crowd = nullptr, bool* won = nullptr) {
    Bench::ReplayRun run;
    if (!run.Load(replay, Bench::StageOf(replay))) return -1;
    if (crowd) Bench::Populate(run.world, *crowd);
    run.Play();
    Core::GamingManager* gm = run.Manager();
    int frames = 0;
    while (gm && !gm->RunEnded() && frames < 60 * 120) {
        run.Frame();
        ++frames;
        if (crowd && frames % 60 == 0) {
            Bench::CountCrowd(run.world, *crowd);
            crowd->projectilesMin = std::min(crowd->projectilesMin, crowd->projectilesAlive);
        }
    }
    const bool ended = gm && gm->RunEnded();
    if (won) *won = gm && gm->IsWin();
    return ended ? frames * run.options.frameTime : -1;
}

void BM_StageRun(benchmark::State& state, const char* replayName, int enemies, int projectiles) {
    Bench::UseSourceAssetsAndNoProfile();
    const std::string replay = Bench::ReplayFolder() + replayName;
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Bench::Crowd crowd{enemies, projectiles};
        bool won = false;
        double s = PlayOnce(replay, enemies + projectiles > 0 ? &crowd : nullptr, &won);
        state.counters["won"] = won ? 1 : 0;
        if (enemies + projectiles > 0) {
            state.counters["enemies"] = crowd.enemiesAlive;
            state.counters["projectiles_min"] = crowd.projectilesMin;
            char label[32];
            std::snprintf(label, sizeof label, "fingerprint %08x", crowd.fingerprint);
            state.SetLabel(label);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s < 0) {
            state.SkipWithError("the stage did not end");
            break;
        }
        simulated += s;
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
    state.counters["sim_s_per_run"] = state.iterations() ? simulated / state.iterations() : 0;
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
