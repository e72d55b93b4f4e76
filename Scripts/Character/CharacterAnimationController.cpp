/*
 * Keeps one shared value, the current move, which is written from two sides. SetAnimation is
 * called from code and also makes the animator play the state; the Event_OnStart_* handlers go
 * through OnStart, which only records a state that has already begun and then refits the animator
 * speed. LateUpdate reads the move to set the mirroring of the drawn body. The animator is reached
 * through AnimatorOf and tested for null, so without one the move is still stored and the getters
 * answer 1 and false.
 */
#include "Scripts/Character/CharacterAnimationController.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Register.h"
#include "Scripts/Character/CharacterAnimationExtensions.h"
#include "Scripts/Character/CharacterConstants.h"
#include "Scripts/Character/CharacterMovementController.h"

namespace Character {

RR_REGISTER(CharacterAnimationController, CharacterBehaviour) {
    RR_FIELD(body);
    RR_METHOD(Event_OnStart_Run);
    RR_METHOD(Event_OnStart_RunDown);
    RR_METHOD(Event_OnStart_Jump);
    RR_METHOD(Event_OnStart_Flip);
    RR_METHOD(Event_OnStart_Dive);
    RR_METHOD(Event_OnStart_Drop);
    RR_METHOD(Event_OnStart_Balance);
    RR_METHOD(Event_OnStart_Slide);
    RR_METHOD(Event_OnStart_FlipDown);
    RR_METHOD(Event_OnStart_FlipUp);
    RR_METHOD(Event_OnStart_Bounce);
    RR_METHOD(Event_OnStart_Roll);
    RR_METHOD(Event_OnStart_Idle);
    RR_METHOD(Event_OnStart_Ride);
    RR_METHOD(Event_OnStart_Death);
    RR_METHOD(Event_OnStart_Pull);
    RR_METHOD(Event_OnStart_IdleHolding);
    RR_METHOD(Event_OnStart_GetUp);
}

namespace {
constexpr const char* OnDownSlopeParameter = "OnDownSlope";
constexpr int AttackLayer = 1;
}  // namespace

void CharacterAnimationController::Awake() {
    _animator = GetComponent<Engine::Animator>();
    // Hashed once here, so the two slope accessors below pass a number instead of the string on
    // every call.
    _idOnDownSlope = Engine::Animator::StringToHash(OnDownSlopeParameter);
}

Engine::Animator* CharacterAnimationController::AnimatorOf() const {
    return _animator.Get();
}

// The move is stored before the animator is tested, so the hero's mode changes even when nothing
// can play. The animator speed is left alone here: after a run at 1.5 it stays 1.5 until OnStart
// or RefreshAnimationSpeed sets it again.
void CharacterAnimationController::SetAnimation(CharacterAnimation value) {
    _animation = value;
    if (Engine::Animator* a = AnimatorOf())
        a->Play(CharacterAnimationExtensions::GetAnimationName(value), -1, 0);
}

float CharacterAnimationController::AnimationSpeed() const {
    Engine::Animator* a = AnimatorOf();
    return a ? a->speed : 1.f;
}

void CharacterAnimationController::SetAnimationSpeed(float speed) {
    if (Engine::Animator* a = AnimatorOf()) a->speed = speed;
}

bool CharacterAnimationController::OnDownSlope() const {
    Engine::Animator* a = AnimatorOf();
    return a && a->GetBool(_idOnDownSlope);
}

void CharacterAnimationController::SetOnDownSlope(bool on) {
    if (Engine::Animator* a = AnimatorOf()) a->SetBool(_idOnDownSlope, on);
}

// Leaves the current move untouched, so an attack does not change the hero's mode.
void CharacterAnimationController::PlayAttackAnimation(std::string_view animationName) {
    if (Engine::Animator* a = AnimatorOf()) a->Play(animationName, AttackLayer, 0);
}

// Replaces whatever SetAnimationSpeed set before. A run speed of 15 gives 15 / 10 = 1.5; a jump at
// that same run speed gives 1, and so does a run without a movement module. The result is not kept
// up to date: a later change of run speed shows only after the next call.
void CharacterAnimationController::RefreshAnimationSpeed() {
    CharacterMovementController* movement = MovementController();
    bool running = _animation == CharacterAnimation::Run || _animation == CharacterAnimation::RunDown;
    SetAnimationSpeed(running && movement ? movement->RunSpeed() / CharacterConstants::DefaultRunSpeed : 1.f);
}

// Only these four moves write the scale; every other move keeps the last one. A hero that goes
// from RunDown to Drop therefore stays upside down until Run or FlipUp turns it back. Both scales
// have x at -1, so only the sign of y differs.
void CharacterAnimationController::LateUpdate() {
    Engine::GameObject* b = body.Get();
    if (!b) return;
    switch (_animation) {
        case CharacterAnimation::Run:
        case CharacterAnimation::FlipUp:
            b->transform().SetLocalScale({-1, 1, 1});
            break;
        case CharacterAnimation::RunDown:
        case CharacterAnimation::FlipDown:
            b->transform().SetLocalScale({-1, -1, 1});
            break;
        default:
            break;
    }
}

// Must not call Play: the state is already running and would start over. The move is stored first
// because RefreshAnimationSpeed reads it; the other way round, a jump out of a run would keep the
// speed of the run.
void CharacterAnimationController::OnStart(CharacterAnimation animation) {
    _animation = animation;
    RefreshAnimationSpeed();
}

void CharacterAnimationController::Event_OnStart_Run() {
    OnStart(CharacterAnimation::Run);
}
void CharacterAnimationController::Event_OnStart_RunDown() {
    OnStart(CharacterAnimation::RunDown);
}
void CharacterAnimationController::Event_OnStart_Jump() {
    OnStart(CharacterAnimation::Jump);
}
void CharacterAnimationController::Event_OnStart_Flip() {
    OnStart(CharacterAnimation::Flip);
}
void CharacterAnimationController::Event_OnStart_Dive() {
    OnStart(CharacterAnimation::Dive);
}
void CharacterAnimationController::Event_OnStart_Drop() {
    OnStart(CharacterAnimation::Drop);
}
void CharacterAnimationController::Event_OnStart_Balance() {
    OnStart(CharacterAnimation::Balance);
}
void CharacterAnimationController::Event_OnStart_Slide() {
    OnStart(CharacterAnimation::Slide);
}
void CharacterAnimationController::Event_OnStart_FlipDown() {
    OnStart(CharacterAnimation::FlipDown);
}
void CharacterAnimationController::Event_OnStart_FlipUp() {
    OnStart(CharacterAnimation::FlipUp);
}
void CharacterAnimationController::Event_OnStart_Bounce() {
    OnStart(CharacterAnimation::Bounce);
}
void CharacterAnimationController::Event_OnStart_Roll() {
    OnStart(CharacterAnimation::Roll);
}
void CharacterAnimationController::Event_OnStart_Idle() {
    OnStart(CharacterAnimation::Idle);
}
void CharacterAnimationController::Event_OnStart_Ride() {
    OnStart(CharacterAnimation::Ride);
}
void CharacterAnimationController::Event_OnStart_Death() {
    OnStart(CharacterAnimation::Death);
}
void CharacterAnimationController::Event_OnStart_Pull() {
    OnStart(CharacterAnimation::Pull);
}
void CharacterAnimationController::Event_OnStart_IdleHolding() {
    OnStart(CharacterAnimation::IdleHolding);
}
void CharacterAnimationController::Event_OnStart_GetUp() {
    OnStart(CharacterAnimation::GetUp);
}

}  // namespace Character
