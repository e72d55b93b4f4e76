#include "Scripts/UI/WarningToast.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Register.h"

namespace UI {

RR_REGISTER(WarningToast, Engine::Behaviour) {
    RR_FIELD(showTime);
    RR_METHOD(Event_Hide);
}

void WarningToast::OnEnable() {
    SingleBehaviour::OnEnable();
    // A toast without its animation would never be hidden.
    if (!GetComponent<Engine::Animator>()) {
        CancelInvoke<&WarningToast::Event_Hide>();
        Invoke<&WarningToast::Event_Hide>(showTime);
    }
}

void WarningToast::Event_Hide() {
    gameObject()->SetActive(false);
}

}  // namespace UI
