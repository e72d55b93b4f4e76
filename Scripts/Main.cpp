// The game's entry point: reads the command line, sets up the platform and runs the start scene.
#include <cstdio>
#include <string>

#include "Engine/App/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/UI/UISystem.h"

int main(int argc, char** argv) {
    Engine::Options options;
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
    // The interface fills its draw list in its drawing step: add it before the drawing module.
    app.AddModule(Engine::CreateUIModule());
    if (!app.Start("Main", error)) {
        Engine::Log::Error(error);
        return 1;
    }
    app.Run();
    return 0;
}
