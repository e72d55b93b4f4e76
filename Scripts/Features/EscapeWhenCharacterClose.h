#pragma once
// A plant that flees once the hero is closer than escapeDistance (or already past it): it turns right,
// plays "Run", runs off at runSpeed, shows its escape sign and is removed lifeAfterEscape seconds later.
// Acts once: the component then removes itself.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class Animator;
class Rigidbody2D;
}  // namespace Engine

namespace Features {

class EscapeWhenCharacterClose : public Engine::Behaviour {
    RR_TYPE(EscapeWhenCharacterClose)
public:
    float escapeDistance = 5;
    float runSpeed = 8;
    float lifeAfterEscape = 10;                  // seconds
    Engine::Ref<Engine::GameObject> escapeSign;  // may be unset

    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
};

}  // namespace Features
