#pragma once
// Gives the application its audio system: app.AddModule(std::make_unique<AudioModule>()).
#include <memory>

#include "Engine/App/PlatformModule.h"

namespace Engine {

class AudioSystem;

class AudioModule final : public PlatformModule {
public:
    AudioModule();
    ~AudioModule() override;
    bool Start(World& world, const Options& options, std::string& error) override;
    void Stop() override;
    AudioSystem* system() const { return _system.get(); }

private:
    std::unique_ptr<AudioSystem> _system;
};

}  // namespace Engine
