#pragma once
// A background object that drifts with the hero by a share: its x stays at moveScale of the way from the
// hero back to where it started (0: with the hero, 1: where it started, 0.5: at half the hero's speed).
#include "Engine/Core/Behaviour.h"

namespace Features {

class GroundObject : public Engine::Behaviour {
    RR_TYPE(GroundObject)
public:
    float moveScale = 0.5f;

    void Start() override;
    void FixedUpdate() override;

private:
    float _initialX = 0;
};

}  // namespace Features
