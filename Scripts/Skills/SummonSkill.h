#pragma once
// Places a series of objects one after another from a routine of the caster, each further along by
// offsetPerSpawn and larger by sizeChangePerSpawn. Spawn points can take the hero's ground height or
// its x, read again at every spawn, so that attacks stay in the running hero's frame. A new cast of the
// same record drops what the previous one still owed.
#include "Engine/Core/Math.h"
#include "Scripts/Skills/SkillBase.h"

namespace Skills {

class SummonSkill : public SkillBase {
    RR_TYPE(SummonSkill)
public:
    Engine::Ref<Engine::GameObject> summonObject;
    bool spawnToLand = false;        // the height of the ground under the hero
    bool spawnToCharacterX = false;  // the hero's x
    Engine::Vec2 offset;
    int minSpawnCount = 1;
    int maxSpawnCount = 1;
    Engine::Vec2 offsetPerSpawn;  // once per object already spawned in this cast
    float delayPerSpawn = 0.1f;   // after every spawn, the last included
    float sizeChangePerSpawn = 0;

    Engine::Vec2 GetSpawnPosition(Engine::Vec2 castPoint) const;

protected:
    void OnCast(Entities::Creature& creature) override;

private:
    Engine::Routine Summon(Engine::Ref<Entities::Creature> creature);

    Engine::RoutineHandle _lastRoutine;
};

}  // namespace Skills
