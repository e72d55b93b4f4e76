#pragma once
// The interface's click: every button of the scene's canvases (inactive ones included, dialogs too)
// plays `clip` through the audio manager when pressed, also while the game is paused.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class AudioClip;
}

namespace UI {

class ButtonClickSound : public Engine::Behaviour {
    RR_TYPE(ButtonClickSound)
public:
    Engine::AudioClip* clip = nullptr;
    float volume = 0.8f;

    void Start() override;

private:
    void Play();
};

}  // namespace UI
