/*
 * Start builds a fresh AudioSystem and must hand over the wish for a late device before the
 * system's own Start, which acts on it.
 */
#include "Engine/Audio/AudioModule.h"

#include "Engine/Audio/AudioSystem.h"

namespace Engine {

AudioModule::AudioModule() = default;
AudioModule::~AudioModule() = default;

bool AudioModule::Start(World& world, const Options& options, std::string& error) {
    _system = std::make_unique<AudioSystem>();
    if (_deviceLater) _system->OpenDeviceAfterFirstFrame();
    return _system->Start(world, options, error);
}

void AudioModule::Stop() {
    if (_system) _system->Stop();
    _system.reset();
}

}  // namespace Engine
