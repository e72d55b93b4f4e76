#pragma once
// Gives the application its input system: app.AddModule(std::make_unique<InputModule>()). Add it first:
// every frame starts from fresh input, and it owns SDL's event queue.
#include <memory>

#include "Engine/App/PlatformModule.h"

namespace Engine {

class InputSystem;

class InputModule final : public PlatformModule {
public:
    InputModule();
    ~InputModule() override;
    bool Start(World& world, const Options& options, std::string& error) override;
    void Stop() override;
    double FrameTime(double dt) override;
    InputSystem* system() const { return _system.get(); }

private:
    std::unique_ptr<InputSystem> _system;
};

}  // namespace Engine
