/*
 * Creates a shooter as a child of the hero, aims it at a boss, and swaps it for a meatball when
 * the skill ends. Nothing has to happen per frame here, because the shooter follows its parent and
 * the spawned objects run their own behaviours. _shooter links OnStart to OnFinish.
 */
#include "Scripts/Skills/SoulscorchRequiem.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Features/AutoShoot.h"
#include "Scripts/Skills/HeroPoints.h"

namespace Skills {

RR_REGISTER(SoulscorchRequiem, UltimateSkillBase) {
    RR_FIELD(fireballShooter);
    RR_FIELD(meatball);
}

void SoulscorchRequiem::OnStart() {
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    Engine::GameObject* tpl = fireballShooter.Get();
    if (!hero || !tpl) return;
    Engine::World* world = hero->gameObject()->world();
    // Keeps the template's position relative to the hero, so it moves with it.
    Engine::GameObject* shooter = world->Instantiate(*tpl, &hero->transform(), false);
    _shooter = shooter;
    // The shooter is kept even when it has no AutoShoot or the world has no boss; it just gets no
    // target.
    if (auto* autoShoot = shooter->GetComponent<Features::AutoShoot>())
        if (Entities::Boss* boss = world->FindObjectOfType<Entities::Boss>())
            autoShoot->SetTargetCreature(boss);
}

void SoulscorchRequiem::OnFinish() {
    Engine::World* world = Engine::World::Current();
    if (!world) return;
    if (Engine::GameObject* shooter = _shooter.Get()) world->Destroy(shooter);
    _shooter = nullptr;
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    // The base point gives the meatball its ground height, which it reads once in its Awake.
    if (hero)
        if (Engine::GameObject* tpl = meatball.Get())
            world->Instantiate(*tpl, Engine::Vec3(HeroPoints::BasePoint(*hero), 0), 0);
}

}  // namespace Skills
