// The test stages played headless from their committed replays: the real Gaming scene, stage records,
// templates and art, with physics, animation and the replayed keys, from loading the scene to the outcome
// panel. Reports simulated seconds per wall second (the stage's own clock against the run's wall time);
// the crowd run adds enemies and projectiles and reports how many were alive.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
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

namespace {

const std::string Replays = std::string(ROTRUNNER_SOURCE_ASSETS) + "/../tests/StageContent/Replays/";

std::string StageOf(const std::string& replay) {
    std::ifstream in(replay);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("# stage: ", 0) == 0) return line.substr(9);
    return {};
}

// Extra objects put into the stage after it is built; counts what is alive at the end.
struct Crowd {
    int enemies = 0, projectiles = 0;  // to add
    int enemiesAlive = 0, projectilesAlive = 0, projectilesMin = 1 << 30;
};

// 200 pea shooters spitting on a shelf above the course (out of the hero's reach) and projectiles
// flying over it, half of them homing: the behaviours' cost on top of a real run.
void Populate(Engine::World& world, Crowd& crowd) {
    std::string e;
    Engine::GameObject* plant = Engine::AssetDatabase::LoadTemplate("Plants/PeaShooter", e);
    Engine::GameObject* pea = Engine::AssetDatabase::LoadTemplate("Projectiles/Pea", e);
    if (!plant || !pea) return;
    Engine::GameObject* target = world.CreateObject("FarTarget");
    target->transform().SetPosition({2000, 40, 0});
    for (int i = 0; i < crowd.enemies; ++i)
        world.Instantiate(*plant, Engine::Vec3(4.f + 2.f * static_cast<float>(i), 12, 0), 0);
    Engine::RandomSource random(7);
    for (int i = 0; i < crowd.projectiles; ++i) {
        Engine::Vec3 at(random.Range(0.f, 400.f), random.Range(15.f, 30.f), 0);
        auto* m = world.Instantiate(*pea, at, 0)->GetComponent<Features::MoveController>();
        m->maxMoveDistance = 0;  // these stay for the whole run
        m->autoRotate = true;
        const float a = random.Range(0.f, 6.2831853f);
        m->SetDirection({std::cos(a), std::sin(a)});
        if (i % 2) m->SetTrackTarget(target);
    }
}

void CountCrowd(const Engine::World& world, Crowd& crowd) {
    std::vector<Features::Shooter*> shooters;
    std::vector<Features::MoveController*> movers;
    world.FindObjectsOfType(shooters);
    world.FindObjectsOfType(movers);
    crowd.enemiesAlive = static_cast<int>(shooters.size());
    crowd.projectilesAlive = static_cast<int>(movers.size());
}

// One whole run; returns the simulated seconds (frames × frame time), or -1 when it did not end. `won`
// tells whether it ended in a win.
double PlayOnce(const std::string& replay, Crowd* crowd = nullptr, bool* won = nullptr) {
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
    if (crowd) Populate(world, *crowd);
    input.StartReplay(std::move(recording));
    Core::GamingManager* gm = Core::GamingManager::Instance();
    int frames = 0;
    while (gm && !gm->RunEnded() && frames < 60 * 120) {
        world.Frame(options.frameTime);
        ++frames;
        if (crowd && frames % 60 == 0) {
            CountCrowd(world, *crowd);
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
        Crowd crowd{enemies, projectiles};
        bool won = false;
        double s = PlayOnce(replay, enemies + projectiles > 0 ? &crowd : nullptr, &won);
        state.counters["won"] = won ? 1 : 0;
        if (enemies + projectiles > 0) {
            state.counters["enemies"] = crowd.enemiesAlive;
            state.counters["projectiles_min"] = crowd.projectilesMin;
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
