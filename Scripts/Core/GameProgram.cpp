#include "Scripts/Core/GameProgram.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "Engine/Animation/AnimationModule.h"
#include "Engine/App/Application.h"
#include "Engine/Audio/AudioModule.h"
#include "Engine/Core/Log.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Files.h"
#include "Engine/Input/InputModule.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/PhysicsModule.h"
#include "Engine/Render/RenderModule.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/Window.h"
#include "Engine/UI/UIModule.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/StageRunReport.h"
#include "Scripts/Core/StageWatcher.h"
#include "Scripts/Entities/FollowCamera.h"
#include "Scripts/Enumerations/GameScene.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/Stage/StageAsset.h"

namespace Core {

namespace {
// Texels of art per pixel of the largest display, at most.
constexpr float ArtDensityOverDisplay = 1.25f;
}  // namespace

int GameProgram::Run(int argc, char** argv, std::string* outcome) {
    // What the options of an earlier run in this process set is not this run's.
    Core::GamingManager::SetStartX(std::numeric_limits<float>::quiet_NaN());
    Player::GameSettings::SetShowFPSThisRun(false);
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
    bool watch = false;
    options.Add("--watch", "",
                "with --stage: rebuild and restart the stage when its source in Stages/ changes",
                [&](const std::string&, std::string&) {
                    watch = true;
                    return true;
                });
    options.Add("--from", "X", "with --stage: the hero starts at x = X (on the ground there)",
                [&](const std::string& v, std::string& e) {
                    char* end = nullptr;
                    const float x = std::strtof(v.c_str(), &end);
                    if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(x)) {
                        e = "--from needs a number (the x where the hero starts), not \"" + v + "\"";
                        return false;
                    }
                    Core::GamingManager::SetStartX(x);
                    return true;
                });
    options.Add("--show-fps", "", "show the frame rate in a stage (the stored setting ShowFPS = 1 does too)",
                [](const std::string&, std::string&) {
                    Player::GameSettings::SetShowFPSThisRun(true);
                    return true;
                });
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        std::fprintf(stderr, "rotrunner: %s\n\n%s", error.c_str(), options.HelpText("rotrunner").c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(options.HelpText("rotrunner").c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", Engine::Options::VersionText().c_str());
        return 0;
    }
    if ((watch || !std::isnan(Core::GamingManager::StartX())) && stageKey.empty()) {
        std::fprintf(stderr, "rotrunner: %s needs --stage\n\n%s", watch ? "--watch" : "--from",
                     options.HelpText("rotrunner").c_str());
        return 2;
    }
    if (!options.userDir.empty()) Engine::Files::SetUserFolder(options.userDir);
    Player::GameSettings::SetStartScreenModeThisRun(options.screenMode);
    Engine::AssetDatabase::SetRoot(Engine::AssetDatabase::FindRoot(options.assets, argv[0]));
    Player::GameSettings::ApplyLanguage();
    Engine::Application app(options);
    // Modules start in this order and their frame hooks run in it.
    // Input first: every frame starts from fresh input, and it owns SDL's event queue.
    app.AddModule(std::make_unique<Engine::InputModule>());
    app.AddModule(std::make_unique<Engine::PhysicsModule>());
    app.AddModule(std::make_unique<Engine::AnimationModule>());
    auto audio = std::make_unique<Engine::AudioModule>();
    audio->OpenDeviceAfterFirstFrame();
    app.AddModule(std::move(audio));
    // The interface fills its draw list in its drawing step, so it comes before the drawing module.
    app.AddModule(std::make_unique<Engine::UIModule>());
    // Drawing: a window and GL context unless --headless (then nothing is opened or drawn).
    app.AddModule(std::make_unique<Engine::RenderModule>());

    // Art is kept at no more than one and a quarter times the density the display can show of the stage
    // camera's view (a zoom or a resize shows it no coarser); a bigger display gets finer pages, up to the
    // art's own. At 800 lines that is the 100 pixels-per-unit art as drawn and the 200 ones at 0.625.
    float density = 0;
    if (!options.headless)
        density = ArtDensityOverDisplay * static_cast<float>(Engine::Window::LargestDisplayHeight()) /
                  (2 * Entities::FollowCamera::StandardCameraSize);
    Engine::Sprite::SetDensityLimit(density);
    // Pictures as they go on their pages are kept between starts, so the title does not decode and
    // average down the same pictures at every start. Runs that show nothing (headless, or SDL's dummy
    // driver) keep nothing.
    Engine::Sprite::SetPictureCache(density > 0 ? Engine::Files::CacheFolder() + "/pictures" : std::string());

    const bool stageRun = !stageKey.empty();
    std::string startScene = "Main";
    if (stageRun) {
        // A stage that cannot be read still opens the stage
        // scene, which shows why and the way back. With a
        // window the stage scene loads the content (and says
        // what is wrong with it), once the window is open,
        // so its pictures go straight to the GPU rather than
        // waiting on the CPU.
        std::string stageError;
        if (Stage::StageAsset* stage = Stage::StageAsset::Load(stageKey, stageError, options.headless))
            Core::GamingManager::SetUsingStage(stage);
        else
            Core::GamingManager::SetStageLoadError(stageError);
        startScene = Enumerations::GameSceneExtensions::Name(Enumerations::GameScene::Gaming);
    }
    // After the physics module, so each trace line sees the
    // finished step.
    if (stageRun || !tracePath.empty())
        app.AddModule(std::make_unique<Core::StageRunReport>(tracePath, stageRun && options.headless));
    // The stage's source lies in the repository, beside the
    // asset folder.
    if (watch) {
        const Stage::StageAsset* stage = Core::GamingManager::UsingStage();
        if (!stage) {
            std::fprintf(stderr,
                         "rotrunner: --watch: the stage cannot be "
                         "read, so its source is unknown\n");
            return 2;
        }
        app.AddModule(std::make_unique<Core::StageWatcher>(static_cast<const Engine::Object*>(stage)->Name(),
                                                           Engine::AssetDatabase::Root() + "/.."));
    }

    // A scripted stage run always ends with its outcome
    // line, also when the run could not start.
    const bool printOutcome = stageRun && options.headless;
    auto give = [&](const std::string& line) {
        if (outcome) {
            *outcome = line;
            return;
        }
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    // The window opens in the stored screen mode. A headless
    // run keeps its fixed virtual screen, and a screenshot
    // is taken of the default window, whatever the player
    // chose, unless --fullscreen asks for the screen's own
    // shape.
    const bool storedScreenMode =
        !options.headless && (options.screenshot.empty() || options.screenMode == 1);
    if (storedScreenMode) Player::GameSettings::OpenInStoredScreenMode();
    if (!app.Start(startScene, error)) {
        Engine::Log::Error(error);
        app.Stop();
        if (printOutcome) give(Core::StageRunReport::ErrorLine(error));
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
    // Writes the recording and closes the trace: a failure
    // there fails the run.
    app.Stop();
    if (printOutcome) give(line);
    const int status = stageFailed || app.Failed() ? 1 : 0;
    if (!options.headless) {
        // The player closed the game: the window and the
        // sound device are closed and recordings written
        // (saves and settings are on disk already). Freeing
        // the world's objects, the loaded assets and the GL
        // driver's state piece by piece would keep the
        // process alive for seconds on a busy machine; the
        // system takes the memory back at once. Headless
        // runs (tests, tools, the soak) tear down fully, so
        // leak checks still see everything.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace Core
