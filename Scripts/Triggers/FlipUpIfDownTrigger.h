#pragma once
// Swings a hero that hangs under a rope back on top of it, before the course needs it there; a hero on
// top, on a land or in the air is left alone.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class FlipUpIfDownTrigger : public TriggerBase {
    RR_TYPE(FlipUpIfDownTrigger)
protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
