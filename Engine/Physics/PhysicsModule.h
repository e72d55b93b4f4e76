#pragma once
// Gives the application's world its physics: app.AddModule(std::make_unique<PhysicsModule>()).
#include <memory>

#include "Engine/App/PlatformModule.h"

namespace Engine {

class PhysicsSystem;

class PhysicsModule final : public PlatformModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;
    bool Start(World& world, const Options& options, std::string& error) override;
    // Drops the physics before the application drops the world.
    void Stop() override;
    PhysicsSystem* system() const { return _system.get(); }

private:
    std::unique_ptr<PhysicsSystem> _system;
};

}  // namespace Engine
