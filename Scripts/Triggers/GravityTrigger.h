#pragma once
// Scales the gravity the hero falls by while airborne: below 1 its jumps float higher and longer.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class GravityTrigger : public TriggerBase {
    RR_TYPE(GravityTrigger)
public:
    float gravityMultiply = 1;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
