#pragma once
// A creature that ends a boss stage: it counts in the gaming manager's boss count from its first frame
// until GetDamage kills it, binds the boss health bar, and places its skills by the way it faces. A boss
// killed before its first frame counts as one that appeared and died.
//
// Facing: a boss drawn unmirrored (local scale x > 0) faces left.
#include "Engine/Core/Event.h"
#include "Scripts/Entities/Creature.h"

namespace Engine {
class AudioClip;
}

namespace Entities {

class Boss : public Creature {
    RR_TYPE(Boss)
public:
    // Offsets from the boss's position; x counts forward (the way it faces), y up.
    Engine::Vec2 skillCastPoint;
    Engine::Vec2 skillEffectPoint;
    bool useHealthBar = true;
    Engine::AudioClip* deathSound = nullptr;
    Engine::Event<> onDeath;

    // 180 when unmirrored (facing left), else 0.
    float AttackAngle() const override;
    // (1, 1) when mirrored (facing right), else (-1, 1).
    Engine::Vec2 DirectionMulti() const;
    Engine::Vec2 SkillCastPoint() const override;
    Engine::Vec2 SkillEffectPoint() const override;
    void BindHealthBar();

    void Start() override;
    // Death sound, leaves the boss count, stops every routine on the boss (pending skill casts), then
    // onDeath.
    void OnDeath() override;

private:
    bool _counted = false;  // in the boss count (or already counted in and out)
};

}  // namespace Entities
