#pragma once
// A mount the hero can ride: it is steered up and down by the pointer and carries the hero along. Coins
// touched by the mount count as collected by the hero. Its four operations are bound to scene events
// and animations.
#include "Engine/Core/Behaviour.h"

namespace UI {

class RideController : public Engine::Behaviour {
    RR_TYPE(RideController)
public:
    static constexpr float MinDistance = 0.2f;  // pointer this close: hold still, no jitter
    static constexpr float Speed = 20.0f;
    static constexpr float MinY = -4.0f;  // below baseline
    static constexpr float MaxY = 3.8f;   // above baseline
    static constexpr float MoveSpeed = 1.2f * 10;

    float baseline = 0;  // world y the steering range is measured from

    bool Controllable() const { return _controllable; }

    void StartMove();
    void StopMove();
    void EnableControl() { _controllable = true; }
    void DisableControl() { _controllable = false; }

    void Update() override;

private:
    bool _controllable = false;
};

}  // namespace UI
