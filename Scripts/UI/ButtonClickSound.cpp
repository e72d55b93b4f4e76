/*
 * On its first frame the component gives each button found in its world a listener that plays the
 * one shared clip. A button created after that scan gets none, and without a clip nothing is
 * hooked up.
 */
#include "Scripts/UI/ButtonClickSound.h"

#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Controls.h"
#include "Scripts/Core/AudioManager.h"

namespace UI {

RR_REGISTER(ButtonClickSound, Engine::Behaviour) {
    RR_FIELD(clip);
    RR_FIELD(volume);
}

void ButtonClickSound::Start() {
    if (!clip) return;
    std::vector<Engine::Button*> buttons;
    Engine::World* w = gameObject()->world();
    if (!w) return;
    // Buttons made before the scene's first frame (the chapter's stage buttons are) are all here.
    w->FindObjectsOfType(buttons, true);
    // The lambdas are stored in the buttons, so they hold a Ref that is tested at each click
    // instead of a raw this.
    Engine::Ref<ButtonClickSound> self = this;
    for (Engine::Button* b : buttons)
        b->onClick.AddListener([self] {
            if (ButtonClickSound* s = self.Get()) s->Play();
        });
}

void ButtonClickSound::Play() {
    if (Core::AudioManager* audio = Core::AudioManager::Instance())
        audio->PlaySound(clip, transform().Position(), volume, true);
}

}  // namespace UI
