#pragma once
// The hero finds its weapon: the weapon panel tells the player which, with the game stopped until it is
// closed; the hero gets the weapon's skill (the trigger's own, or the one it carries when the trigger
// names none), the mana for a first shot, its weapon skill unlocked and the weapon in its hands.
#include "Scripts/Triggers/TriggerBase.h"

namespace Skills {
class SkillBase;
}

namespace Triggers {

class ObtainWeaponTrigger : public TriggerBase {
    RR_TYPE(ObtainWeaponTrigger)
public:
    static constexpr float ObtainMana = 29;

    Skills::SkillBase* weaponSkill = nullptr;  // may be unset: the hero keeps the weapon it has

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
