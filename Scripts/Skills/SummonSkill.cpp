/*
 * Spawns a series of objects from a routine on the caster, one per step with a wait between them.
 * OnCast replaces the running series, and Summon asks GetSpawnPosition for a fresh point at each
 * step before adding the growing offset.
 */
#include "Scripts/Skills/SummonSkill.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Skills/HeroPoints.h"

namespace Skills {

RR_REGISTER(SummonSkill, SkillBase) {
    RR_FIELD(summonObject);
    RR_FIELD(spawnToLand);
    RR_FIELD(spawnToCharacterX);
    RR_FIELD(offset);
    RR_FIELD(minSpawnCount);
    RR_FIELD(maxSpawnCount);
    RR_FIELD(offsetPerSpawn);
    RR_FIELD(delayPerSpawn);
    RR_FIELD(sizeChangePerSpawn);
}

void SummonSkill::OnCast(Entities::Creature& creature) {
    // Extra casts of the same skill also end up here: with a castInterval of 0.2 and five spawns
    // 0.1 apart, the next cast cuts the series short.
    if (_lastRoutine) creature.StopRoutine(_lastRoutine);
    _lastRoutine = creature.StartRoutine(Summon(Engine::Ref<Entities::Creature>(&creature)));
}

Engine::Vec2 SummonSkill::GetSpawnPosition(Engine::Vec2 p) const {
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    float y = p.y, x = p.x;
    // Without a hero both options fall back to the cast point's own coordinates; offset is added
    // either way.
    if (hero && spawnToLand) y = HeroPoints::BasePoint(*hero).y;
    if (hero && spawnToCharacterX) x = hero->transform().Position().x;
    return {x + offset.x, y + offset.y};
}

Engine::Routine SummonSkill::Summon(Engine::Ref<Entities::Creature> creature) {
    const int count = Engine::Random::Range(minSpawnCount, maxSpawnCount + 1);
    for (int i = 0; i < count; ++i) {
        // Checked at every step, since the caster or the template may have gone during the wait;
        // the rest of the series is then dropped.
        Entities::Creature* c = creature.Get();
        Engine::GameObject* tpl = summonObject.Get();
        if (!c || !tpl) co_return;
        const float n = static_cast<float>(i);
        const Engine::Vec2 at = GetSpawnPosition(c->SkillCastPoint()) + offsetPerSpawn * n;
        Engine::GameObject* go = c->gameObject()->world()->Instantiate(*tpl, Engine::Vec3(at, 0),
                                                                       tpl->transform().LocalEulerAngles().z);
        // Growth is linear on the template's scale: a change of 0.1 gives factors of 1, 1.1 and
        // 1.2.
        go->transform().SetLocalScale(go->transform().LocalScale() * (1 + sizeChangePerSpawn * n));
        co_await Engine::Wait::Seconds(delayPerSpawn);
    }
}

}  // namespace Skills
