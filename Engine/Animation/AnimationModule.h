#pragma once
// Gives the application's world its animation step: app.AddModule(std::make_unique<AnimationModule>()).
#include <memory>

#include "Engine/App/PlatformModule.h"

namespace Engine {

class AnimationSystem;

class AnimationModule final : public PlatformModule {
public:
    AnimationModule();
    ~AnimationModule() override;
    bool Start(World& world, const Options& options, std::string& error) override;
    void Stop() override;

private:
    std::unique_ptr<AnimationSystem> _system;
    World* _world = nullptr;
};

}  // namespace Engine
