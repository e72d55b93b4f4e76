// The game's entry point: reads the command line, sets up the platform and runs the start scene.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/App/Application.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/PhysicsModule.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/UI/UISystem.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/StageRunReport.h"
#include "Scripts/Enumerations/GameScene.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/Stage/StageAsset.h"

int main(int argc, char** argv) {
    // Large buffers (decoded pictures, atlas pages before upload, parsed files) are mapped on their
    // own and go back to the system when freed, instead of raising the heap for good.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    Engine::Options options;
    Engine::InputSystem::AddOptions(options);
    std::string stageKey, tracePath;
    options.Add("--stage", "ID|NAME", "play that stage at once (its id, record name or stage name)",
                [&](const std::string& v, std::string& e) {
                    if (v.empty()) {
                        e = "--stage needs a stage id or name";
                        return false;
                    }
                    stageKey = v;
                    return true;
                });
    options.Add("--trace", "FILE", "write the hero's state at every physics step into FILE (JSON lines)",
                [&](const std::string& v, std::string&) {
                    tracePath = v;
                    return true;
                });
    options.Add("--show-fps", "", "show the frame rate in a stage (the stored setting ShowFPS = 1 does too)",
                [](const std::string&, std::string&) {
                    Player::GameSettings::SetShowFPSThisRun(true);
                    return true;
                });
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        std::fprintf(stderr, "rotrunner: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(options.HelpText("rotrunner").c_str(), stdout);
        return 0;
    }
    Engine::AssetDatabase::SetRoot(Engine::AssetDatabase::FindRoot(options.assets, argv[0]));
    Engine::Application app(options);
    // Modules start in this order and their frame hooks run in it.
    // Input first: every frame starts from fresh input, and it owns SDL's event queue.
    app.AddModule(std::make_unique<Engine::InputSystem>());
    app.AddModule(std::make_unique<Engine::PhysicsModule>());
    app.AddModule(std::make_unique<Engine::AnimationModule>());
    auto audio = std::make_unique<Engine::AudioSystem>();
    audio->OpenDeviceAfterFirstFrame();
    app.AddModule(std::move(audio));
    // The interface fills its draw list in its drawing step, so it comes before the drawing module.
    app.AddModule(Engine::CreateUIModule());
    // Drawing: a window and GL context unless --headless (then nothing is opened or drawn).
    app.AddModule(std::make_unique<Engine::RenderSystem>());

    const bool stageRun = !stageKey.empty();
    std::string startScene = "Main";
    if (stageRun) {
        // A stage that cannot be read still opens the stage scene, which shows why and the way back.
        std::string stageError;
        if (Stage::StageAsset* stage = Stage::StageAsset::Load(stageKey, stageError))
            Core::GamingManager::SetUsingStage(stage);
        else
            Core::GamingManager::SetStageLoadError(stageError);
        startScene = Enumerations::GameSceneExtensions::Name(Enumerations::GameScene::Gaming);
    }
    // After the physics module, so each trace line sees the finished step.
    if (stageRun || !tracePath.empty())
        app.AddModule(std::make_unique<Core::StageRunReport>(tracePath, stageRun && options.headless));

    // A scripted stage run always ends with its outcome line, also when the run could not start.
    const bool printOutcome = stageRun && options.headless;
    auto outcome = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    // The window opens in the stored screen mode. A headless run keeps its fixed virtual screen, and a
    // screenshot is always taken of the default window, whatever the player chose.
    const bool storedScreenMode = !options.headless && options.screenshot.empty();
    if (storedScreenMode) Player::GameSettings::OpenInStoredScreenMode();
    if (!app.Start(startScene, error)) {
        Engine::Log::Error(error);
        app.Stop();
        if (printOutcome) outcome(Core::StageRunReport::ErrorLine(error));
        return 1;
    }
    if (storedScreenMode) Player::GameSettings::ApplyStoredScreenMode();
    app.Run();
    std::string line;
    bool stageFailed = false;
    if (printOutcome) {
        const Core::GamingManager* gm = Core::GamingManager::Instance();
        line = Core::StageRunReport::OutcomeLine(gm);
        stageFailed = !gm || !gm->LoadError().empty();
    }
    // Writes the recording and closes the trace: a failure there fails the run.
    app.Stop();
    if (printOutcome) outcome(line);
    const int status = stageFailed || app.Failed() ? 1 : 0;
    if (!options.headless) {
        // The player closed the game: the window and the sound device are closed and recordings written
        // (saves and settings are on disk already). Freeing the world's objects, the loaded assets and
        // the GL driver's state piece by piece would keep the process alive for seconds on a busy
        // machine; the system takes the memory back at once. Headless runs (tests, tools) tear down
        // fully, so leak checks still see everything.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    return status;
}
