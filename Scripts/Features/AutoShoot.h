#pragma once
// Fires homing projectiles by itself: every autoShootInterval at a living TargetCreature (each shot
// leaving autoShootAngleOffset degrees to alternate sides), or with autoFind at the nearest damage source
// of another camp inside its own collider; and once at each such source that enters its trigger area.
// With a positive maxAutoShootCount it removes its object after that many automatic shots.
#include <memory>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Scripts/Enumerations/Camp.h"

namespace Entities {
class Creature;
}

namespace Features {

class AutoShoot : public Engine::Behaviour {
    RR_TYPE(AutoShoot)
public:
    static constexpr int MaxOverlapCount = 50;

    Enumerations::Camp camp = Enumerations::Camp::Plant;  // 阵营
    Engine::Ref<Engine::GameObject> projectile;           // 发射物
    float triggerShootInterval = 0.1f;                    // 触发射击间隔
    float autoShootInterval = 0.2f;                       // 自动射击间隔
    int maxAutoShootCount = -1;                           // 自动最大射击次数 (0 or less: no limit)
    float autoShootAngleOffset = 0;                       // 自动射击角度偏移
    bool autoFind = false;                                // 主动寻找目标

    Entities::Creature* TargetCreature() const;
    void SetTargetCreature(Entities::Creature* target);
    int AutoShootCount() const { return _autoShootCount; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    Engine::GameObject* Fire(Engine::GameObject* target);
    void ShootAtTarget(Entities::Creature* target);
    void SearchAndShoot();

    Engine::Ref<Engine::Collider2D> _collider;
    float _lastTriggerShootTime = -999;
    int _autoShootCount = 0;
    float _autoShootTime = 0;
    std::vector<Engine::Collider2D*> _overlaps;  // sized once, only with autoFind
    Engine::Ref<Entities::Creature> _targetCreature;
};

}  // namespace Features
