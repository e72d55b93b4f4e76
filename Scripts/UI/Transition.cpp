/*
 * Shows a message with the time scale at 0 and waits in real seconds, since a scaled wait would
 * not end while time stands still. Hide then restores the scale and sets the animator's bool;
 * Event_Hide deactivates the object.
 */
#include "Scripts/UI/Transition.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Text.h"

namespace UI {

RR_REGISTER(Transition, Engine::Behaviour) {
    RR_FIELD(text);
    RR_FIELD(blackMask);
    RR_METHOD(Event_Hide);
}

void Transition::Awake() {
    _animator = GetComponent<Engine::Animator>();
    _idHide = Engine::Animator::StringToHash("Hide");
}

void Transition::Show(const std::string& message, float duration, bool useBlackMask) {
    if (Engine::UIText* t = text.Get()) t->SetText(message);
    gameObject()->SetActive(true);
    if (Engine::UIImage* mask = blackMask.Get()) mask->SetEnabled(useBlackMask);
    StartRoutine(Hide(duration + 1));
    Engine::Time::SetTimeScale(0);
}

Engine::Routine Transition::Hide(float duration) {
    co_await Engine::Wait::RealSeconds(duration);
    Engine::Time::SetTimeScale(1);
    if (Engine::Animator* a = _animator.Get())
        a->SetBool(_idHide, true);
    else
        Event_Hide();  // no hiding animation: go at once
    // Also ends the waits left by overlapping Show calls.
    StopAllRoutines();
}

void Transition::Event_Hide() {
    gameObject()->SetActive(false);
    // Left true, the bool would still ask for hiding when Show next activates the object.
    if (Engine::Animator* a = _animator.Get()) a->SetBool(_idHide, false);
}

}  // namespace UI
