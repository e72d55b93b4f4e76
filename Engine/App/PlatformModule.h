#pragma once
// A platform piece the application owns (physics, input, animation, audio, the interface, drawing). Every
// module follows one shape: a class `<Folder>Module` in `Engine/<Folder>/<Folder>Module.h` that owns the
// folder's system, creates it in Start and drops it in Stop. Systems that take part in the frame are
// WorldSystems and are added to the world in the order the modules were added to the application.
#include <string>

#include "Engine/App/Options.h"

namespace Engine {

class World;

class PlatformModule {
public:
    virtual ~PlatformModule() = default;
    // False (with a message) when the module cannot start; the application then stops.
    virtual bool Start(World& world, const Options& options, std::string& error) = 0;
    virtual void Stop() {}
    // For windowed runs: false once the player closed the window.
    virtual bool KeepRunning() { return true; }
    // Real seconds the frame took, when this module paces frames (the window); negative if it does not.
    virtual double PaceFrame() { return -1; }
    // The length the coming frame is simulated with, given the one measured (or fixed, headless); a
    // module that replays or records input decides it.
    virtual double FrameTime(double dt) { return dt; }
};

}  // namespace Engine
