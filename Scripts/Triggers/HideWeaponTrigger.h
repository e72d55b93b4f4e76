#pragma once
// Hides the weapon the hero carries (its picture only; the weapon skill is untouched).
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class HideWeaponTrigger : public TriggerBase {
    RR_TYPE(HideWeaponTrigger)
protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
