/*
 * Switches on the attack-ball spawner when fired, if there is one.
 */
#include "Scripts/Triggers/StartSpawnAttackBallTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Entities/AttackBallSpawner.h"

namespace Triggers {

RR_REGISTER(StartSpawnAttackBallTrigger, TriggerBase) {
    RR_FIELD(changeSpawnYRange);
    RR_FIELD(spawnYRangeMin);
    RR_FIELD(spawnYRangeMax);
}

void StartSpawnAttackBallTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    Entities::AttackBallSpawner* spawner = Entities::AttackBallSpawner::Instance();
    if (!spawner) return;
    // The spawner's baseline follows the height at which this trigger is placed.
    spawner->Baseline = transform().Position().y;
    spawner->gameObject()->SetActive(true);
    // Without this flag the spawner keeps the range it already has, and the two values here are
    // ignored.
    if (changeSpawnYRange) {
        spawner->SpawnYRangeMin = spawnYRangeMin;
        spawner->SpawnYRangeMax = spawnYRangeMax;
    }
}

}  // namespace Triggers
