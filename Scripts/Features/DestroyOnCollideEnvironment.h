#pragma once
// A projectile or falling thing that ends when it runs into a land or a rope, leaving its explosion.
// Needs a rigid body, so its trigger area reports the ground it enters.
#include "Engine/Core/Behaviour.h"

namespace Features {

class DestroyOnCollideEnvironment : public Engine::Behaviour {
    RR_TYPE(DestroyOnCollideEnvironment)
public:
    bool collidesWithLand = false;              // 与陆地碰撞
    bool collidesWithRope = false;              // 与绳索碰撞
    Engine::Ref<Engine::GameObject> explosion;  // 碰撞爆炸物; may be unset

    void OnTriggerEnter2D(Engine::Collider2D* other) override;
};

}  // namespace Features
