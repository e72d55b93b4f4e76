/*
 * Hooks a click listener onto the button of the same object at Start and plays the sound at the
 * main camera's position, or at the origin without one.
 */
#include "Scripts/Features/ClickSound.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/Controls.h"
#include "Scripts/Core/AudioManager.h"

namespace Features {

RR_REGISTER(ClickSound, Engine::Behaviour) {
    RR_FIELD(sound);
    RR_METHOD(OnClick_PlaySound);
}

void ClickSound::Start() {
    auto* button = GetComponent<Engine::Button>();
    if (!button) return;
    // The button keeps the listener, so it captures a Ref instead of a bare pointer; the check
    // inside makes a click do nothing once this component is gone.
    Engine::Ref<ClickSound> self = this;
    button->onClick.AddListener([self] {
        if (ClickSound* s = self.Get()) s->OnClick_PlaySound();
    });
}

void ClickSound::OnClick_PlaySound() {
    Core::AudioManager* audio = Core::AudioManager::Instance();
    if (!audio) return;
    Engine::Camera* camera = Engine::Camera::Main();
    audio->PlaySound(sound, camera ? camera->transform().Position() : Engine::Vec3{}, 1, true, 0);
}

}  // namespace Features
