#pragma once
// What an orb attaches to the hero: it follows the hero's drawn centre for `duration` seconds of scaled time
// (a paused game pauses it) and, with `lockHealth`, keeps the hero from being hurt meanwhile.
#include "Engine/Core/Behaviour.h"

namespace Entities {
class Creature;
}

namespace Entities {

class PropOrbAddition : public Engine::Behaviour {
    RR_TYPE(PropOrbAddition)
public:
    bool lockHealth = false;                    // (作用时)锁血
    float duration = 0;                         // 持续时间
    Engine::Ref<Engine::GameObject> endEffect;  // 结束特效

    float Life() const { return _life; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void End();
    void ReleaseLock();

    Engine::Ref<Creature> _lockedHero;  // the hero this addition holds locked, until it lets go
    float _life = 0;
    bool _ended = false;
};

}  // namespace Entities
