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
    // The game's windowed run: the sound device (and SDL_mixer with the codec libraries it brings) opens
    // once the first frame is on screen, not before it (AudioSystem::OpenDeviceAfterFirstFrame).
    void OpenDeviceAfterFirstFrame() { _deviceLater = true; }

private:
    std::unique_ptr<AudioSystem> _system;
    bool _deviceLater = false;
};

}  // namespace Engine
