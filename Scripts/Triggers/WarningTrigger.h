#pragma once
// Flashes the warning sign before a danger; the sign hides itself.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class WarningTrigger : public TriggerBase {
    RR_TYPE(WarningTrigger)
protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
