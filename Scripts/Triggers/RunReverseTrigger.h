#pragma once
// Turns the hero's run: to the left with `runReverse`, back to the right without. The speed is kept and
// the horizontal velocity follows at once, so the turn is in the frame of the entry.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class RunReverseTrigger : public TriggerBase {
    RR_TYPE(RunReverseTrigger)
public:
    bool runReverse = true;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
