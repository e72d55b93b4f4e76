#pragma once
// Owns the world and the platform systems and drives the frame loop. Headless runs step the clock by a
// fixed frame time and need no window or sound device; windowed runs pace themselves on the wall clock.
#include <functional>
#include <memory>
#include <vector>

#include "Engine/App/Options.h"
#include "Engine/App/PlatformModule.h"
#include "Engine/Core/World.h"

namespace Engine {

class Application {
public:
    explicit Application(Options options);
    ~Application();

    World& world() { return *_world; }
    const Options& options() const { return _options; }
    void AddModule(std::unique_ptr<PlatformModule> m) { _modules.push_back(std::move(m)); }

    // Starts the modules and loads `startScene` (or --scene). False with a message when that fails.
    bool Start(const std::string& startScene, std::string& error);
    // Runs frames until Quit, the window closes or --frames is reached.
    void Run();
    // One frame (tests and tools step frames themselves).
    void Step();
    void Quit() { _quit = true; }
    bool QuitRequested() const { return _quit; }
    // Stops the modules (last added first); they write what they were asked to write on exit (a
    // recording, a trace). Also done by the destructor; once is enough.
    void Stop();

    // Something the command line asked for could not be done (a screenshot, a recording, a trace not
    // written): logged now, and the program ends with a failure instead of success.
    void ReportFailure(const std::string& message);
    bool Failed() const { return _failed; }

    static Application* Current();

private:
    Options _options;
    std::unique_ptr<World> _world;
    std::vector<std::unique_ptr<PlatformModule>> _modules;
    bool _quit = false;
    bool _stopped = false;
    bool _failed = false;
    double _lastTime = 0;
};

}  // namespace Engine
