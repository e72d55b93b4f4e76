/*
 * Shows a message on the scene's single Subtitle and hides it after a delay. Show schedules Hide,
 * which sets the animator's parameter, and Event_Hide then deactivates the object.
 */
#include "Scripts/UI/Subtitle.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Register.h"

namespace UI {

RR_REGISTER(Subtitle, Engine::Behaviour) {
    RR_FIELD(text);
    RR_METHOD(Hide);
    RR_METHOD(Event_Hide);
}

void Subtitle::Awake() {
    _animator = GetComponent<Engine::Animator>();
}

void Subtitle::Show(const std::string& message, float duration) {
    Subtitle* s = Instance();
    if (!s) return;
    if (s->text) s->text->SetText(message);
    // Switching off and on is what restarts the showing animation when a line is already up.
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    s->Invoke<&Subtitle::Hide>(duration);
}

void Subtitle::Hide() {
    if (Engine::Animator* a = _animator.Get(); a && a->controller)
        a->SetBool(HideParameter, true);
    else
        gameObject()->SetActive(false);
}

void Subtitle::Event_Hide() {
    gameObject()->SetActive(false);
    // Resets the parameter that Hide set, so it does not carry over into the next showing.
    if (Engine::Animator* a = _animator.Get()) a->SetBool(HideParameter, false);
}

}  // namespace UI
