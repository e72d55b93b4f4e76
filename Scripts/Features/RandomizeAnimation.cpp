/*
 * Start handles an Animator if there is one and returns, leaving a clip player untouched.
 * Otherwise it silences the Animation and lets a delayed StartAnimation switch it back on.
 */
#include "Scripts/Features/RandomizeAnimation.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"

namespace Features {

RR_REGISTER(RandomizeAnimation, Engine::Behaviour) {
    RR_FIELD(animationName);
    RR_METHOD(StartAnimation);
}

void RandomizeAnimation::Start() {
    if (auto* animator = GetComponent<Engine::Animator>()) {
        animator->speed = Engine::Random::Range(0.8f, 1.2f);
        // Drawn within the current state's length, as PlayInFixedTime takes its start point in
        // seconds, not as a fraction.
        float at = Engine::Random::Range(0.f, animator->GetCurrentStateLength(0));
        animator->PlayInFixedTime(animationName, 0, at);
        return;
    }
    _animation = GetComponent<Engine::Animation>();
    if (Engine::Animation* a = _animation.Get()) {
        a->Stop();
        a->SetEnabled(false);
    }
    Invoke("StartAnimation", Engine::Random::Range(0.f, 1.f));
}

void RandomizeAnimation::StartAnimation() {
    if (Engine::Animation* a = _animation.Get()) {
        a->SetEnabled(true);
        a->Play();
    }
}

}  // namespace Features
