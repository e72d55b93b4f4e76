#pragma once
// Fires a fan of projectiles from the caster: a column of start points centred on the cast point, the
// top one aimed highest whichever way the caster faces, the whole fan deflected by one random angle
// per cast. Projectiles can take the hero's running speed so that shots keep pace with the run.
#include "Scripts/Skills/SkillBase.h"

namespace Skills {

class ShootSkill : public SkillBase {
    RR_TYPE(ShootSkill)
public:
    Engine::Ref<Engine::GameObject> projectile;  // moved through its MoveController
    int projectileCount = 1;
    float distanceBetweenProjectiles = 0;  // vertical spacing of the start points
    float angleBetweenProjectiles = 0;     // degrees
    float randomDirectionOffsetMin = 0;
    float randomDirectionOffsetMax = 0;
    float directionOffset = 0;  // counter-clockwise, not mirrored by the facing
    bool offsetCharacterRun = true;
    bool shootAtCasterPosition = false;  // start at the caster itself, without the vertical spread

    void Shoot(Engine::World& world, Engine::Vec2 position, Engine::Vec2 direction);

protected:
    void OnCast(Entities::Creature& creature) override;
};

}  // namespace Skills
