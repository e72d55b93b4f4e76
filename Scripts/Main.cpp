// The game's entry point: reads the command line, sets up the platform and runs the start scene.
#include <cstdio>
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

int main(int argc, char** argv) {
    Engine::Options options;
    Engine::InputSystem::AddOptions(options);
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
    app.AddModule(std::make_unique<Engine::AudioSystem>());
    // The interface fills its draw list in its drawing step, so it comes before the drawing module.
    app.AddModule(Engine::CreateUIModule());
    // Drawing: a window and GL context unless --headless (then nothing is opened or drawn).
    app.AddModule(std::make_unique<Engine::RenderSystem>());
    if (!app.Start("Main", error)) {
        Engine::Log::Error(error);
        return 1;
    }
    app.Run();
    return 0;
}
