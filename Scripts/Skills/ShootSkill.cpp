/*
 * Turns one cast into a set of projectiles whose start points and angles advance together in one
 * loop. OnCast works out the top start point and the first angle, and Shoot creates each
 * projectile and hands its direction to the MoveController. Extra casts and delays come from
 * SkillBase, so each extra cast draws its own deflection.
 */
#include "Scripts/Skills/ShootSkill.h"

#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Features/MoveController.h"

namespace Skills {

RR_REGISTER(ShootSkill, SkillBase) {
    RR_FIELD(projectile);
    RR_FIELD(projectileCount);
    RR_FIELD(distanceBetweenProjectiles);
    RR_FIELD(angleBetweenProjectiles);
    RR_FIELD(randomDirectionOffsetMin);
    RR_FIELD(randomDirectionOffsetMax);
    RR_FIELD(directionOffset);
    RR_FIELD(offsetCharacterRun);
    RR_FIELD(shootAtCasterPosition);
}

void ShootSkill::OnCast(Entities::Creature& creature) {
    const Engine::Vec2 castPoint = creature.SkillCastPoint();
    const float count = static_cast<float>(projectileCount);
    // Half the column's height above the cast point: three projectiles spaced 1 apart start at +1,
    // 0 and -1.
    Engine::Vec2 start = shootAtCasterPosition
                             ? creature.transform().Position().XY()
                             : castPoint + Engine::Vec2(0, distanceBetweenProjectiles * (count - 1) * 0.5f);
    const float facing = creature.AttackAngle();
    // The sign keeps the first shot the upper one. With 10 degrees and three shots, facing 0 gives
    // 10, 0, -10, while facing 180 gives 170, 180, 190.
    const float step = facing > 0 ? angleBetweenProjectiles : -angleBetweenProjectiles;
    // One deflection for the whole fan; both draws are made even when nothing is shot.
    float deflection = Engine::Random::Range(randomDirectionOffsetMin, randomDirectionOffsetMax);
    // The range sets the size of the deflection and this draw its side: 5 to 10 can also become -5
    // to -10.
    if (!(Engine::Random::Value() > 0.5f)) deflection = -deflection;
    if (projectileCount <= 0) return;
    Engine::World& world = *creature.gameObject()->world();
    float angle = directionOffset + facing - step * (count - 1) * 0.5f + deflection;
    for (int i = 0; i < projectileCount; ++i) {
        const float r = angle * Engine::Mathf::Deg2Rad;
        Shoot(world, start, {std::cos(r), std::sin(r)});
        // Shots from the caster's own position share one start point and differ by angle alone.
        if (!shootAtCasterPosition) start.y -= distanceBetweenProjectiles;
        angle += step;
    }
}

void ShootSkill::Shoot(Engine::World& world, Engine::Vec2 position, Engine::Vec2 direction) {
    Engine::GameObject* tpl = projectile.Get();
    if (!tpl) return;
    Engine::GameObject* shot = world.Instantiate(*tpl, Engine::Vec3(position, 0), 0);
    auto* mover = shot->GetComponent<Features::MoveController>();
    // A projectile without a MoveController stays in the world but gets neither direction nor run
    // speed.
    if (!mover) return;
    mover->SetDirection(direction);
    // The run speed is added apart from the direction and along x alone, so it doesn't alter the
    // aim set above.
    if (!offsetCharacterRun) return;
    if (Character::ZombieCharacter* hero = Character::ZombieCharacter::Current())
        if (Character::CharacterMovementController* movement = hero->MovementModule())
            mover->ExtraVelocity = {movement->RunSpeedWithDirection(), 0};
}

}  // namespace Skills
