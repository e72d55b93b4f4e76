#pragma once
// A falling body that jumps up again when its trigger area meets a land or a rope from above. The bounce
// sound plays only near the hero (less than 15 units behind and 7 ahead), so far props stay quiet.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class AudioClip;
class Rigidbody2D;
}  // namespace Engine

namespace Features {

class BounceOnLanding : public Engine::Behaviour {
    RR_TYPE(BounceOnLanding)
public:
    static constexpr float BounceSoundRangeLeft = 7;
    static constexpr float BounceSoundRangeRight = 15;

    bool bounceOnLand = true;
    bool bounceOnRope = true;
    float bounceSpeed = 10;
    Engine::AudioClip* bounceSound = nullptr;

    void Awake() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    void Bounce();

    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
};

}  // namespace Features
