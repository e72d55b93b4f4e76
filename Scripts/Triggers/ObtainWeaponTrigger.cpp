#include "Scripts/Triggers/ObtainWeaponTrigger.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/CharacterInputController.h"
#include "Scripts/Character/CharacterWeaponSkillController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Skills/SkillBase.h"
#include "Scripts/UI/WeaponPanel.h"

namespace Triggers {

RR_REGISTER(ObtainWeaponTrigger, TriggerBase) {
    RR_FIELD(weaponSkill);
}

void ObtainWeaponTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    // The weapon first: the panel shows the hero's weapon as it opens.
    if (character && weaponSkill)
        if (auto* module = character->WeaponSkillModule()) module->SetWeaponSkill(weaponSkill);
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
