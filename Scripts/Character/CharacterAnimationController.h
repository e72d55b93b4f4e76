#pragma once
// The hero's animation module: holds the current move (the hero's mode), plays its animator state, keeps
// the run animation in step with the run speed, turns the drawn body upside down under a rope and plays
// attack animations on animator layer 1. Transitions the animator makes by itself come back through the
// Event_OnStart_* events, so the current move always names the state that plays.
#include <string>
#include <string_view>

#include "Scripts/Character/CharacterAnimation.h"
#include "Scripts/Character/CharacterBehaviour.h"

namespace Engine {
class Animator;
}

namespace Character {

class CharacterAnimationController : public CharacterBehaviour {
    RR_TYPE(CharacterAnimationController)
public:
    Engine::Ref<Engine::GameObject> body;  // the drawn body, a child of the hero

    CharacterAnimation Animation() const { return _animation; }
    // Stores the move and plays its state from the start (RunDown plays nothing: its name is empty).
    void SetAnimation(CharacterAnimation value);
    float AnimationSpeed() const;
    void SetAnimationSpeed(float speed);
    bool OnDownSlope() const;
    void SetOnDownSlope(bool on);
    void PlayAttackAnimation(std::string_view animationName);
    // Run speed ÷ 10 while running (on top of or under a rope), else 1.
    void RefreshAnimationSpeed();

    void Awake() override;
    void LateUpdate() override;

    void Event_OnStart_Run();
    void Event_OnStart_RunDown();
    void Event_OnStart_Jump();
    void Event_OnStart_Flip();
    void Event_OnStart_Dive();
    void Event_OnStart_Drop();
    void Event_OnStart_Balance();
    void Event_OnStart_Slide();
    void Event_OnStart_FlipDown();
    void Event_OnStart_FlipUp();
    void Event_OnStart_Bounce();
    void Event_OnStart_Roll();
    void Event_OnStart_Idle();
    void Event_OnStart_Ride();
    void Event_OnStart_Death();
    void Event_OnStart_Pull();
    void Event_OnStart_IdleHolding();
    void Event_OnStart_GetUp();

private:
    void OnStart(CharacterAnimation animation);
    Engine::Animator* AnimatorOf() const;

    Engine::Ref<Engine::Animator> _animator;
    CharacterAnimation _animation = CharacterAnimation::Run;
    int _idOnDownSlope = 0;
};

}  // namespace Character
