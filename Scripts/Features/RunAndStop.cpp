/*
 * Start launches the run and schedules Action_Stop by its registered name. Animator and body are
 * each optional, so one works without the other. The velocity is set once and not renewed during
 * the run.
 */
#include "Scripts/Features/RunAndStop.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Register.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace Features {

RR_REGISTER(RunAndStop, Engine::Behaviour) {
    RR_FIELD(runSpeed);
    RR_FIELD(stopTime);
    RR_METHOD(Action_Stop);
}

void RunAndStop::Start() {
    _animator = GetComponent<Engine::Animator>();
    _rigidbody = GetComponent<Engine::Rigidbody2D>();
    if (Engine::Animator* a = _animator.Get()) a->Play("Run");
    if (Engine::Rigidbody2D* body = _rigidbody.Get()) body->SetVelocity({runSpeed, 0});
    Invoke("Action_Stop", stopTime);
}

void RunAndStop::Action_Stop() {
    if (Engine::Animator* a = _animator.Get()) a->Play("Idle");
    if (Engine::Rigidbody2D* body = _rigidbody.Get()) body->SetVelocity({0, 0});
}

}  // namespace Features
