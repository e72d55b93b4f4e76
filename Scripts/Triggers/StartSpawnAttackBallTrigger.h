#pragma once
// Starts the attack-ball spawner with its band of heights around the trigger's own height.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class StartSpawnAttackBallTrigger : public TriggerBase {
    RR_TYPE(StartSpawnAttackBallTrigger)
public:
    bool changeSpawnYRange = false;
    float spawnYRangeMin = -1;
    float spawnYRangeMax = 6;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
