/*
 * Runs onClick on pointer down while tinting and shrinking the graphic, and restores the look on
 * release or when disabled. The lock has no flag of its own: it is the active state of lockMask.
 */
#include "Scripts/UI/InstantButton.h"

#include "Engine/Core/Register.h"
#include "Engine/UI/Graphics.h"

namespace UI {

RR_REGISTER(InstantButton, Engine::Behaviour) {
    RR_FIELD(onClick);
    RR_FIELD(targetGraphic);
    RR_FIELD(lockMask);
    RR_FIELD(scaleOnPress);
}

bool InstantButton::Locked() const {
    const Engine::GameObject* mask = lockMask.Get();
    return mask && mask->activeSelf();
}

// Without a mask the button cannot be locked, and this does nothing.
void InstantButton::SetLocked(bool locked) {
    if (Engine::GameObject* mask = lockMask.Get())
        if (mask->activeSelf() != locked) mask->SetActive(locked);
}

void InstantButton::Start() {
    if (Engine::UIGraphic* g = targetGraphic.Get()) {
        _initialScale = g->gameObject()->transform().LocalScale();
        _hasInitialScale = true;
    }
}

void InstantButton::OnDisable() {
    // Before Start has recorded a scale there is nothing to return to.
    if (!_hasInitialScale) return;
    if (Engine::UIGraphic* g = targetGraphic.Get()) {
        g->color = {1, 1, 1, 1};
        if (scaleOnPress) g->gameObject()->transform().SetLocalScale(_initialScale);
    }
}

void InstantButton::OnPointerDown(const Engine::PointerEventData&) {
    if (Locked()) return;
    if (Engine::UIGraphic* g = targetGraphic.Get()) {
        g->color = {0.9f, 0.9f, 0.9f, 1};
        // Taken from the recorded scale, so repeated presses stay at 0.9 and do not shrink to
        // 0.81.
        if (scaleOnPress) g->gameObject()->transform().SetLocalScale(_initialScale * 0.9f);
    }
    // Runs last, so if a listener disables the button, OnDisable clears the pressed look.
    onClick.Invoke();
}

void InstantButton::OnPointerUp(const Engine::PointerEventData&) {
    if (Locked()) return;
    if (Engine::UIGraphic* g = targetGraphic.Get()) {
        g->color = {1, 1, 1, 1};
        if (scaleOnPress) g->gameObject()->transform().SetLocalScale(_initialScale);
    }
}

}  // namespace UI
