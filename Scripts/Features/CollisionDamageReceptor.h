#pragma once
// A child collider (a weak spot, a shield part) that takes meetings for the damage source above it: a
// source of another camp at least as strong that enters it destroys that source. Meeting flags are not
// consulted on either side; only camps and strengths.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class Collider2D;
}

namespace Features {

class CollisionDamage;

class CollisionDamageReceptor : public Engine::Behaviour {
    RR_TYPE(CollisionDamageReceptor)
public:
    CollisionDamage* Source() const;

    void Awake() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    Engine::Ref<CollisionDamage> _collisionDamage;
};

}  // namespace Features
