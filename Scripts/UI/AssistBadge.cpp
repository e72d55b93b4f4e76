/*
 * Hides its own object at start unless a gaming manager exists and reports assist mode.
 */
#include "Scripts/UI/AssistBadge.h"

#include "Engine/Core/Register.h"
#include "Scripts/Core/GamingManager.h"

namespace UI {

RR_REGISTER(AssistBadge, Engine::Behaviour) {}

void AssistBadge::Start() {
    const Core::GamingManager* gm = Core::GamingManager::Instance();
    if (!(gm && gm->IsAssist())) gameObject()->SetActive(false);
}

}  // namespace UI
