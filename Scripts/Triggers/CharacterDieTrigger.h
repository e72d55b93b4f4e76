#pragma once
// Takes all of the hero's health: the gaming manager sees a hero without health and the stage is lost.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class CharacterDieTrigger : public TriggerBase {
    RR_TYPE(CharacterDieTrigger)
protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
