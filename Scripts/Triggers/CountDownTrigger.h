#pragma once
// Starts the stage's time limit: the gaming manager counts `time` seconds down from the firing on, and
// the stage is lost when it runs out.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class CountDownTrigger : public TriggerBase {
    RR_TYPE(CountDownTrigger)
public:
    float time = 300;
    bool resetRecorderTime = true;  // time goals then count from the start of the countdown
    bool moveTimeBoxToCenter = false;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
