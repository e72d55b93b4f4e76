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
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/App/Options.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Settings.h"
#include "Engine/Input/InputRecording.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Features/MoveController.h"
#include "Scripts/Features/Shooter.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Stage/StageAsset.h"
#include "bench/Crowd.h"

namespace {

const std::string Replays = std::string(ROTRUNNER_SOURCE_ASSETS) + "/../tests/StageContent/Replays/";

std::string StageOf(const std::string& replay) {
    std::ifstream in(replay);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("# stage: ", 0) == 0) return line.substr(9);
    return {};
}

// One whole run; returns the simulated seconds (frames × frame time), or -1 when it did not end. `won`
// tells whether it ended in a win.
double PlayOnce(const std::string& replay, Bench::Crowd* crowd = nullptr, bool* won = nullptr) {
    Engine::World world;
    Engine::PhysicsSystem physics(world);
    Engine::AnimationSystem animation(world);
    world.AddSystem(&animation);
    Engine::InputSystem input;
    Engine::Options options;
    options.headless = true;
    // The program's own seed, so that the random draws (a boss's points, the attack balls) are the ones
    // the replay was made against.
    world.random().Seed(options.seed);
    std::string e;
    input.Start(world, options, e);
    Engine::InputRecording recording;
    recording.Load(replay, e);
    Stage::StageAsset* stage = Stage::StageAsset::Load(StageOf(replay), e);
    if (!stage) return -1;
    Core::GamingManager::SetUsingStage(stage);
    world.SetSceneLoader(&Engine::AssetDatabase::BuildScene);
    if (!world.LoadSceneNow("Gaming", e)) return -1;
    if (crowd) Bench::Populate(world, *crowd);
    input.StartReplay(std::move(recording));
    Core::GamingManager* gm = Core::GamingManager::Instance();
    int frames = 0;
    while (gm && !gm->RunEnded() && frames < 60 * 120) {
        world.Frame(input.FrameTime(options.frameTime));
        ++frames;
        if (crowd && frames % 60 == 0) {
            Bench::CountCrowd(world, *crowd);
            crowd->projectilesMin = std::min(crowd->projectilesMin, crowd->projectilesAlive);
        }
    }
    const bool ended = gm && gm->RunEnded();
    if (won) *won = gm && gm->IsWin();
    input.Stop();
    world.RemoveSystem(&animation);
    for (Engine::GameObject* g : std::vector<Engine::GameObject*>(world.Roots())) world.Destroy(g);
    world.Frame(0);
    Engine::Time::SetTimeScale(1);
    return ended ? frames * options.frameTime : -1;
}

void BM_StageRun(benchmark::State& state, const char* replayName, int enemies, int projectiles) {
    Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    const std::string tmp = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    setenv("XDG_DATA_HOME", (tmp + "/rotrunner-bench-data").c_str(), 1);
    Engine::Settings::Main().Open(tmp + "/rotrunner-bench-settings.json");
    Player::PlayerManager::SetCurrentPlayer(nullptr);  // nothing is saved
    const std::string replay = Replays + replayName;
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
