#pragma once
// Keeps its object on the centre of its parent's first collider, every physics step (the attack ball's
// shooter rides on the hero this way).
#include "Engine/Core/Behaviour.h"

namespace Features {

class FollowColliderCenter : public Engine::Behaviour {
    RR_TYPE(FollowColliderCenter)
public:
    void Start() override;
    void FixedUpdate() override;

private:
    Engine::Ref<Engine::Collider2D> _collider;
};

}  // namespace Features
