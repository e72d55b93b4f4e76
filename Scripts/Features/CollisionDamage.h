#pragma once
// Everything that hurts by touch: plant bodies, projectiles of both sides, hazards, the hero's allies.
//
// All damage happens when a collider enters the source's trigger area; nothing hurts over time. A
// creature of another camp takes `damage`; two sources of different camps that meet compare strengths,
// and the weaker (both, when equal) destroys itself. Destroying a source that is not the hero's gives the
// hero `destroyRage` and counts `unitName` for the stage goals.
//
// The source's collider is off during the frame it is made in, so a spawner can set `camp` first.
#include <string>

#include "Engine/Core/Behaviour.h"
#include "Scripts/Enumerations/Camp.h"

namespace Engine {
class AudioClip;
class Collider2D;
}  // namespace Engine
namespace Entities {
class Creature;
}

namespace Features {

class CollisionDamage : public Engine::Behaviour {
    RR_TYPE(CollisionDamage)
public:
    // Only the order matters: a source is destroyed by one at least as strong.
    enum class Strength : int { Weak = 0, Low = 1, Normal = 2, High = 3, Ultimate = 4 };

    std::string unitName;  // counted under this name when destroyed as an enemy-side source
    float damage = 20;
    Enumerations::Camp camp = Enumerations::Camp::Plant;
    Strength strength = Strength::Normal;
    bool collideWithSameType = true;  // takes part in meetings of sources
    Engine::AudioClip* damageSound = nullptr;
    Engine::Ref<Engine::GameObject> damageEffect;
    float damageRage = 1;  // to the hero per hit of a Zombie source
    bool destroysAfterCauseDamage = false;
    bool destroysAfterCollideWithSameType = false;
    Engine::Ref<Engine::GameObject> destroyEffect;
    bool hasDestroyAnimation = false;  // fall and fade instead of vanishing
    float destroyRage = 0.5f;          // to the hero when a non-Zombie source is destroyed by a meeting
    bool dontDamageCharacterBelowRope = false;
    bool dontDamageAbove = false;
    bool dontDamageBelow = false;
    bool damageSingleTargetMultiTimes = false;

    // Destroys the source as the loser of a meeting: rage and count (enemy side), effect, then the drop
    // animation or removal. Runs once; later calls do nothing.
    void DestroySelf();

    bool Destroyed() const { return _destroyed; }
    Entities::Creature* LastDamagedCreature() const;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    void OnHit();

    Engine::Ref<Engine::Collider2D> _collider;
    bool _destroyed = false;
    Engine::Ref<Entities::Creature> _lastDamagedCreature;
};

}  // namespace Features
