#pragma once
// An area, normally carried by the hero, that pulls coins to the hero once they enter it. The pull is an
// AbsorbMovement added to the coin; the coin is then collected by its own contact with the hero.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class Collider2D;
}

namespace Entities {

class AbsorbCoins : public Engine::Behaviour {
    RR_TYPE(AbsorbCoins)
public:
    // Flies its coin straight to the hero's centre; faster than the hero while the coin is behind it.
    class AbsorbMovement : public Engine::Behaviour {
        RR_TYPE(AbsorbMovement)
    public:
        static constexpr float Speed = 10;

        void Update() override;
    };

    void OnTriggerEnter2D(Engine::Collider2D* other) override;
};

}  // namespace Entities
