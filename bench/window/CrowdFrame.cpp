// The crowd benchmark's stage (Meadow from its winning replay, 200 pea shooters, 500 projectiles) in a
// real window with every module of the game, drawing included: prints the CPU time per frame of the
// main thread and of the whole process (a software GL driver draws on threads of its own), and the wall
// time per frame. Run it under Xvfb:
//   xvfb-run -s "-screen 0 1280x720x24" build/release/bench/rotrunner_crowd_frame [FRAMES]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/AnimationModule.h"
#include "Engine/App/Application.h"
#include "Engine/Audio/AudioModule.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Input/InputModule.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/PhysicsModule.h"
#include "Engine/Render/RenderModule.h"
#include "Engine/UI/UIModule.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Stage/StageAsset.h"
#include "bench/Crowd.h"

namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Figures {
    double median, mean, p95;
};

Figures Of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    return {v[v.size() / 2] * 1e3, sum / static_cast<double>(v.size()) * 1e3, v[v.size() * 95 / 100] * 1e3};
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
    const int warmUp = 60;  // the first frames load art and build caches
    if (frames <= warmUp) {
        std::fprintf(stderr, "usage: %s [FRAMES > %d]\n", argv[0], warmUp);
        return 2;
    }
    const std::string replay =
        std::string(ROTRUNNER_SOURCE_ASSETS) + "/../tests/StageContent/Replays/MeadowWin.replay";
    Engine::Options options;
    Engine::InputSystem::AddOptions(options);
    const char* args[] = {argv[0], "--replay", replay.c_str(), "--userdir", "/tmp/rotrunner-crowd-frame"};
    std::string error;
    if (!options.Parse(5, args, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    Player::PlayerManager::SetCurrentPlayer(nullptr);  // nothing is saved
    Stage::StageAsset* stage = Stage::StageAsset::Load("Meadow", error);
    if (!stage) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Core::GamingManager::SetUsingStage(stage);
    Engine::Application app(options);
    app.AddModule(std::make_unique<Engine::InputModule>());
    app.AddModule(std::make_unique<Engine::PhysicsModule>());
    app.AddModule(std::make_unique<Engine::AnimationModule>());
    app.AddModule(std::make_unique<Engine::AudioModule>());
    app.AddModule(std::make_unique<Engine::UIModule>());
    app.AddModule(std::make_unique<Engine::RenderModule>());
    if (!app.Start("Gaming", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Bench::Crowd crowd{200, 500};
    Bench::Populate(app.world(), crowd);

    std::vector<double> thread, process, wall;
    double simulated = 0;
    for (int i = 0; i < frames && !app.QuitRequested(); ++i) {
        const double t0 = Seconds(CLOCK_THREAD_CPUTIME_ID), p0 = Seconds(CLOCK_PROCESS_CPUTIME_ID),
                     w0 = Seconds(CLOCK_MONOTONIC);
        app.Step();
        if (i < warmUp) continue;
        thread.push_back(Seconds(CLOCK_THREAD_CPUTIME_ID) - t0);
        process.push_back(Seconds(CLOCK_PROCESS_CPUTIME_ID) - p0);
        wall.push_back(Seconds(CLOCK_MONOTONIC) - w0);
        simulated += app.world().clock().deltaTime;
    }
    Bench::CountCrowd(app.world(), crowd);
    const Figures t = Of(thread), p = Of(process), w = Of(wall);
    std::printf("frames measured %zu (after %d to warm up), %d enemies and %d projectiles alive at the end\n",
                thread.size(), warmUp, crowd.enemiesAlive, crowd.projectilesAlive);
    std::printf("main thread CPU ms/frame: median %.2f mean %.2f p95 %.2f\n", t.median, t.mean, t.p95);
    std::printf("process CPU ms/frame:     median %.2f mean %.2f p95 %.2f\n", p.median, p.mean, p.p95);
    std::printf("wall ms/frame:            median %.2f mean %.2f p95 %.2f\n", w.median, w.mean, w.p95);
    std::printf("simulated s %.2f\n", simulated);
    app.Stop();
    std::fflush(stdout);
    std::_Exit(0);  // as the game does after a window: no piecewise teardown of the GL driver
}
