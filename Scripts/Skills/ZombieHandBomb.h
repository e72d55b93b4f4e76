#pragma once
// Left ahead of the hero when the ghost hand ends: it fastens onto an enemy in a screen-sized box (or
// runs along with the hero when there is none or it is gone) and explodes a second later, hurting every
// enemy creature in the box and destroying the enemies' projectiles there.
#include <array>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Engine {
class Collider2D;
}
namespace Entities {
class Creature;
}

namespace Skills {

class ZombieHandBomb : public Engine::Behaviour {
    RR_TYPE(ZombieHandBomb)
public:
    static constexpr float ExplodeTime = 1;
    static constexpr Engine::Vec2 OverlapSize{30, 10};
    static constexpr int MaxOverlapCount = 512;

    Engine::Ref<Engine::GameObject> explosion;
    float damage = 0;

    Entities::Creature* TargetEnemy() const;
    Entities::Creature* FindEnemy() const;
    void DestroyEnemiesInScreen();
    void Action_Explode();

    void Awake() override;
    void FixedUpdate() override;

private:
    int Overlap() const;

    Engine::Vec2 _lockPoint;  // from the hero's base point
    Engine::Ref<Entities::Creature> _targetEnemy;
    static std::array<Engine::Collider2D*, MaxOverlapCount> _found;
};

}  // namespace Skills
