#pragma once
// The click of a button, heard while the game is paused too.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class AudioClip;
}

namespace Features {

class ClickSound : public Engine::Behaviour {
    RR_TYPE(ClickSound)
public:
    Engine::AudioClip* sound = nullptr;

    void Start() override;
    void OnClick_PlaySound();
};

}  // namespace Features
