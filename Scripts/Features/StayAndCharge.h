#pragma once
// A plant that waits ahead of the hero and then charges it: once the hero comes within
// stayDistanceToCharacter it keeps that distance ahead for stayTime seconds (winding up with "ChargeUp"
// after two thirds of the wait, "Charge" at its end), then closes in at chargeSpeed - 10 units per second
// in the world while the hero runs on; it is removed 10 units behind the hero.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class Animator;
}

namespace Features {

class StayAndCharge : public Engine::Behaviour {
    RR_TYPE(StayAndCharge)
public:
    static constexpr float ChargeUpShare = 0.667f;
    static constexpr float RemoveBehindHero = 10;

    float stayDistanceToCharacter = 10;  // 停留时与玩家的距离
    float stayTime = 1;                  // 停留时间
    float chargeSpeed = 30;              // 冲锋速度

    void Start() override;
    void FixedUpdate() override;

    bool ReachedStayPosition() const { return _reachedStayPosition; }

private:
    bool _reachedStayPosition = false;
    float _stayedTime = 0;
    bool _chargeUpAnimationPlayed = false;
    Engine::Ref<Engine::Animator> _animator;
};

}  // namespace Features
