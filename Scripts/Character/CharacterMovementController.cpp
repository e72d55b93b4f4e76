/*
 * Sets the hero's velocity once per physics step and changes its course on contacts. FixedUpdate
 * takes the first case that fits: dead, velocity locked, running on a land, on a rope, or in the
 * air. The collision and trigger handlers decide what the hero has landed on and store it in the
 * state module; later steps read that remembered land to follow its slope. The lock time, dive
 * time and bounce speed are public and can be set from outside, while FixedUpdate counts them down
 * or clears them.
 */
#include "Scripts/Character/CharacterMovementController.h"

#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Character/CharacterActionController.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterAnimationExtensions.h"
#include "Scripts/Character/CharacterConstants.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/FloatingBoard.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/Rope.h"
#include "Scripts/Utils/MoveUtil.h"

namespace Character {

RR_REGISTER(CharacterMovementController, CharacterBehaviour) {}

namespace {
Entities::Land* LandOf(const Engine::Collider2D* c) {
    return c && c->gameObject() ? c->gameObject()->GetComponent<Entities::Land>() : nullptr;
}
}  // namespace

bool CharacterMovementController::IsAlive() const {
    return Character()->IsAlive();
}

void CharacterMovementController::SetRunSpeed(float value) {
    _runSpeed = value < 0 ? 0.f : value;
    // Written at once, even while VelocityLockTime runs, because only FixedUpdate and OnDropToRope
    // look at the lock.
    SetVelocityX(_runSpeed * RunDirectionMultiply() * GetDiveSpeedScale());
    if (CharacterAnimationController* animation = AnimationController()) animation->RefreshAnimationSpeed();
}

Engine::Vec2 CharacterMovementController::Velocity() const {
    return Rigidbody()->Velocity();
}

void CharacterMovementController::SetVelocity(Engine::Vec2 v) {
    Rigidbody()->SetVelocity(v);
}

void CharacterMovementController::SetVelocityX(float x) {
    SetVelocity({x, VelocityY()});
}
void CharacterMovementController::SetVelocityY(float y) {
    SetVelocity({VelocityX(), y});
}

Engine::Vec2 CharacterMovementController::MoveRelativeToLastFrame() const {
    return (transform().Position() - _positionLastFrame).XY();
}

float CharacterMovementController::GetDiveSpeedScale() const {
    // The exact comparison works because FixedUpdate clamps the countdown to 0. Without this case
    // a hero that is not diving would get the scale of a dive's first moment instead of 1.
    if (RemainingDiveTime == 0) return 1;
    // Rises from 1.25 to MaxDiveSpeedScale at mid-dive and falls back.
    float d = std::fabs(RemainingDiveTime - CharacterConstants::OneDiveTime / 2);
    // A blend of 1 and MaxDiveSpeedScale with weight 2 * d: at mid-dive d is 0 and the result is
    // the maximum, while d = 0.25 gives half of 1 plus half of the maximum.
    return 2 * d + CharacterConstants::MaxDiveSpeedScale * (1 - 2 * d);
}

Engine::Vec2 CharacterMovementController::GetOnLandVelocity() const {
    float s = _runSpeed * GetDiveSpeedScale() * RunDirectionMultiply();
    CharacterStateController* states = States();
    Entities::Land* land = states ? states->RecentlyStandLand.Get() : nullptr;
    if (!land) return {s, 0};
    // The signed speed scales both parts, so running left also turns the climb round: slope (1,
    // 0.5) with s = -10 gives (-10, -5), which is downhill.
    return land->SlopeSpeed() * s;
}

void CharacterMovementController::Awake() {
    _positionLastFrame = transform().Position();
}

void CharacterMovementController::FixedUpdate() {
    const float dt = Engine::Time::DeltaTime();
    // Taken before any early return, so that contact handlers measure this step's movement in
    // every case.
    _positionLastFrame = transform().Position();

    if (!IsAlive()) {
        // A dead hero just falls: x is left as it is, lands and ropes are not asked, and neither
        // GravityMultiply nor MaxDropSpeed applies.
        SetVelocityY(VelocityY() + dt * -CharacterConstants::Gravity);
        return;
    }

    CharacterAnimationController* animation = AnimationController();
    CharacterAnimation move = animation ? animation->Animation() : CharacterAnimation::Run;

    // Facing: a hero that has (almost) stopped keeps facing the way it runs.
    if (move != CharacterAnimation::Idle) {
        // The threshold leans towards the running side, so a speed of 0 keeps the facing: running
        // right, 0 < -0.01 is false and gives 1; running left, 0 < 0.01 is true and gives -1. A
        // hero thrown back faster than 0.01 does turn round.
        float threshold = RunReverse ? AlmostZeroNumber : -AlmostZeroNumber;
        Engine::Vec3 scale = transform().LocalScale();
        float facing = VelocityX() < threshold ? -1.f : 1.f;
        if (scale.x != facing) transform().SetLocalScale({facing, scale.y, scale.z});
    }

    if (VelocityLockTime > 0) {
        // The step that brings the lock to 0 still returns, so gravity and running resume one step
        // later.
        VelocityLockTime = std::fmax(VelocityLockTime - dt, 0.f);
        return;
    }

    CharacterStateController* states = States();
    // The remembered land is required besides the overlap: once it is cleared, a hero still
    // overlapping the land is no longer held to the slope speed and goes on to the cases below.
    if (states && states->IsStandingOnLand() && CharacterAnimationExtensions::IsRunningState(move) &&
        states->RecentlyStandLand) {
        // Dive time runs down only here, so it stands still in the air, on a rope and during a
        // lock. It is reduced before the velocity is computed, so the step that reaches 0 already
        // runs at normal speed.
        RemainingDiveTime = std::fmax(RemainingDiveTime - dt, 0.f);
        SetVelocity(GetOnLandVelocity());
        return;
    }

    if (states && states->IsStandingOnRope()) {
        // No gravity is added on this path; y keeps the value OnDropToRope set to 0 until
        // something else changes it.
        SetVelocityX(RunSpeedWithDirection());
        return;
    }

    Engine::Vec2 v = Velocity();
    // Only the fall is limited; an upward speed may be of any size.
    v.y = std::fmax(v.y + GravityMultiply * -CharacterConstants::Gravity * dt,
                    -CharacterConstants::MaxDropSpeed);
    if (VelocityXBeforeBounce != 0) {
        v.x = Utils::MoveUtil::MoveTowards(v.x, VelocityXBeforeBounce,
                                           CharacterConstants::BounceForceLostSpeed * dt);
        // The bounce ends when the target is hit exactly, which relies on MoveTowards returning
        // the target itself once it is within one step. From then on x stays constant in the air.
        if (v.x == VelocityXBeforeBounce) VelocityXBeforeBounce = 0;
    }
    SetVelocity(v);
}

void CharacterMovementController::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    if (!IsAlive()) return;
    Entities::Land* land = LandOf(collision.collider);
    if (!land) return;

    Engine::Vec2 v = collision.relativeVelocity;
    if (v.y > 0) {
        // Moving up into a land lands only on a slope steeper than the hero's own climb (or on a board
        // that has turned solid under the hero); the underside of a land is passed by. Compared as
        // v.y / v.x < slope.y / slope.x, but multiplied out: the same test for a hero moving right, and
        // the mirrored one for a hero moving left, which the quotient would turn around (a ceiling met
        // while rising leftwards would count as ground, a steeper climb to the left would not).
        Engine::Vec2 slope = land->SlopeSpeed();
        // With slope (1, 0.5), v = (10, 3) gives 3 < 5 and lands, while v = (10, 8) gives 8 < 5
        // and passes by. Mirrored, slope (1, -0.5) and v = (-10, 3) again give 3 < 5.
        bool steeperUpSlope = v.y * slope.x < v.x * slope.y;
        if (!steeperUpSlope && !dynamic_cast<Entities::FloatingBoard*>(land)) return;
    }

    float x = transform().Position().x;
    if (x > land->Left() && x < land->Right()) {
        OnDropToLand(land);
        return;
    }
    CharacterStateController* states = States();
    Entities::Land* previous = states ? states->RecentlyStandLand.Get() : nullptr;
    // Outside the land's ends the contact counts only at a seam, where this land begins within
    // LandConnectThreshold of the remembered land's right end. Other touches against an end do not
    // land the hero.
    if (previous && Engine::Vec2::Distance(land->LeftPoint(), previous->RightPoint()) < LandConnectThreshold)
        OnDropToLand(land);
}

void CharacterMovementController::OnDropToLand(Entities::Land* land) {
    CharacterStateController* states = States();
    ZombieCharacter* hero = Character();
    CharacterAnimationController* animation = AnimationController();
    if (states) {
        // Must be stored before the velocity is set below, since GetOnLandVelocity reads the slope
        // from this reference.
        states->RecentlyStandLand = land;
        states->RecentlyStandRope = nullptr;
    }
    SetVelocity(GetOnLandVelocity());
    if (states) states->SetRemainingJumps(hero->maxJumps);
    bool downSlope = land->Inclination() < 0;
    if (animation) {
        animation->SetOnDownSlope(downSlope);
        CharacterAnimation move = animation->Animation();
        if (move != CharacterAnimation::Dive && move != CharacterAnimation::Roll &&
            move != CharacterAnimation::Idle && move != CharacterAnimation::Death)
            animation->SetAnimation(downSlope ? CharacterAnimation::Slide : CharacterAnimation::Run);
    }
    // Comes after the choice of Slide or Run, which would otherwise replace any animation the dive
    // sets. The request is used up even when there is no action module to carry it out.
    if (states && states->WillDiveOnDropToLand) {
        if (CharacterActionController* action = ActionController()) action->Dive();
        states->WillDiveOnDropToLand = false;
    }
}

void CharacterMovementController::OnCollisionExit2D(const Engine::Collision2D& collision) {
    if (!IsAlive()) return;
    Entities::Land* land = LandOf(collision.collider);
    if (!land) return;
    CharacterAnimationController* animation = AnimationController();
    // Balance is for running off an open right end. A hero that is rising has jumped and keeps its
    // animation, and a connected land or rope means there is no edge to fall from.
    if (VelocityY() <= 0 && MoveRelativeToLastFrame().y <= 0 && transform().Position().x > land->Right() &&
        !land->rightConnectLand && !land->rightConnectRope && animation)
        animation->SetAnimation(CharacterAnimation::Balance);
    // A hero running right that the contact stopped runs on.
    if (RunSpeedWithDirection() > 0 && VelocityX() < AlmostZeroNumber) SetVelocityX(RunSpeedWithDirection());
    if (animation) animation->SetOnDownSlope(false);
}

void CharacterMovementController::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!IsAlive() || !other || !other->gameObject()) return;
    // Trigger contacts of colliders the hero carries (an absorbing area on a child) reach this body too;
    // only the hero's own collider meeting a rope drops it there, not an area reaching a rope far below.
    if (!Collider()->IsTouching(*other)) return;
    // A rising hero passes through the rope. The second test still catches one that moved down in
    // this step though its velocity already points up.
    if (!(VelocityY() <= 0 || MoveRelativeToLastFrame().y < 0)) return;
    if (Entities::Rope* rope = other->gameObject()->GetComponent<Entities::Rope>()) OnDropToRope(rope);
}

void CharacterMovementController::OnDropToRope(Entities::Rope* rope) {
    if (VelocityLockTime > 0) return;
    CharacterStateController* states = States();
    ZombieCharacter* hero = Character();
    if (states) {
        states->RecentlyStandLand = nullptr;
        states->RecentlyStandRope = rope;
    }
    Engine::Vec3 p = transform().Position();
    // The snap puts the hero well inside MaxOnRopeDistance, so IsStandingOnRope can hold in the
    // next step.
    transform().SetPosition({p.x, rope->transform().Position().y, 0});
    if (states) states->SetRemainingJumps(hero->maxJumps);
    CharacterAnimationController* animation = AnimationController();
    if (animation && animation->Animation() != CharacterAnimation::Roll) {
        // Flipping under needs a quick drop within QuickDropRecentTime and a cleared
        // NotFlipDownOnDropToRope, which starts out true.
        bool flipUnder = states && states->RecentlyQuickDropped() && !states->NotFlipDownOnDropToRope;
        animation->SetAnimation(flipUnder ? CharacterAnimation::FlipDown : CharacterAnimation::Run);
    }
    SetVelocity({RunSpeedWithDirection(), 0});
}

void CharacterMovementController::OnTriggerExit2D(Engine::Collider2D* other) {
    if (!other || !other->gameObject()) return;
    Entities::FloatingBoard* board = other->gameObject()->GetComponent<Entities::FloatingBoard>();
    if (!board) return;
    CharacterStateController* states = States();
    // Only leaving the board on its lower side ends the jump-off; leaving it upwards keeps the
    // flag set.
    if (states && transform().Position().y < board->transform().Position().y)
        states->IsJumpingOffBoard = false;
}

}  // namespace Character
