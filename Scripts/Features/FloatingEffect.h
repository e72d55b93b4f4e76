#pragma once
// Bobs its object around its resting place: local position = rest + amplitude × cos(π (t × speed +
// timeOffset)), t being the game time or, with useCharacterPositionTime, the hero's x / 10. One swing
// takes 2 / speed seconds (or 20 / speed units of the hero's run).
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Features {

class FloatingEffect : public Engine::Behaviour {
    RR_TYPE(FloatingEffect)
public:
    float speed = 1;
    Engine::Vec2 amplitude{0, 0.2f};
    bool useRandomOffset = true;  // a random timeOffset from 0 to 2, so neighbours do not bob together
    float timeOffset = 0;
    bool useCharacterPositionTime = false;

    float FloatingTime() const;

    void Start() override;
    void Update() override;

private:
    Engine::Vec3 _initialPosition;
};

}  // namespace Features
