#include "Scripts/Triggers/ObtainWeaponTrigger.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/CharacterInputController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/UI/WeaponPanel.h"

namespace Triggers {

RR_REGISTER(ObtainWeaponTrigger, TriggerBase) {}

void ObtainWeaponTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    UI::WeaponPanel* panel = UI::WeaponPanel::Instance();
    if (panel) panel->gameObject()->SetActive(true);
    if (character) {
        character->SetMana(ObtainMana);
        if (auto* input = character->InputModule()) input->WeaponSkillLocked = false;
        character->SetShowWeapon(true);
    }
    // The panel's Continue sets the time going again; without a panel nothing could, and the run would
    // stand still for good.
    if (panel) Engine::Time::SetTimeScale(0);
}

}  // namespace Triggers
