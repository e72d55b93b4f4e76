#pragma once
// Sets the hero's run speed (and with it its horizontal velocity at once).
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class RunSpeedTrigger : public TriggerBase {
    RR_TYPE(RunSpeedTrigger)
public:
    float runSpeed = 10;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
