/*
 * FixedUpdate compares the object's height with the y stored in Awake and switches the shadow to
 * match.
 */
#include "Scripts/VisualEffects/OnlyShowShadowOnLand.h"

#include "Engine/Core/Register.h"

namespace VisualEffects {

RR_REGISTER(OnlyShowShadowOnLand, Engine::Behaviour) {
    RR_FIELD(shadow);
}

void OnlyShowShadowOnLand::Awake() {
    _baseY = transform().Position().y;
}

void OnlyShowShadowOnLand::FixedUpdate() {
    Engine::GameObject* s = shadow.Get();
    if (!s) return;
    // Equal height counts as landed.
    const bool show = transform().Position().y <= _baseY;
    if (s->activeSelf() != show) s->SetActive(show);
}

}  // namespace VisualEffects
