#pragma once
// A plant that runs a short way on its first frame ("Run" at runSpeed) and stops after stopTime seconds
// of scaled time ("Idle").
#include "Engine/Core/Behaviour.h"

namespace Engine {
class Animator;
class Rigidbody2D;
}  // namespace Engine

namespace Features {

class RunAndStop : public Engine::Behaviour {
    RR_TYPE(RunAndStop)
public:
    float runSpeed = 5;
    float stopTime = 2;  // seconds

    void Start() override;
    void Action_Stop();

private:
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
};

}  // namespace Features
