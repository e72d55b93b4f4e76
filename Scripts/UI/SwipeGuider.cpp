/*
 * Each enabling stores the instance through the base and schedules Hide, which deactivates the
 * object.
 */
#include "Scripts/UI/SwipeGuider.h"

#include "Engine/Core/Register.h"

namespace UI {

RR_REGISTER(SwipeGuider, Engine::Behaviour) {
    RR_METHOD(Hide);
}

void SwipeGuider::OnEnable() {
    SingleBehaviour::OnEnable();
    Invoke<&SwipeGuider::Hide>(3);
}

void SwipeGuider::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace UI
