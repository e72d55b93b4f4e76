/*
 * Carries out the hero's moves by spreading each one over the other controllers: velocity,
 * animation, jump count, trail, effects and sounds. Whether a move is allowed is mostly left to
 * the caller; only Dive, QuickDrop and JumpOffBoard have conditions that end them early. Each
 * controller is looked up when needed and may be absent, in which case its share of the move is
 * left out. The moves pass information on through the state controller, such as the land that
 * Bounce stores and Dive reads.
 */
#include "Scripts/Character/CharacterActionController.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterConstants.h"
#include "Scripts/Character/CharacterEffectController.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/CharacterTrailController.h"
#include "Scripts/Entities/FloatingBoard.h"
#include "Scripts/Entities/Land.h"

namespace Character {

// Bounce, the one move that takes arguments, is not in this list.
RR_REGISTER(CharacterActionController, CharacterBehaviour) {
    RR_METHOD(Jump);
    RR_METHOD(MultiJump);
    RR_METHOD(Dive);
    RR_METHOD(QuickDrop);
    RR_METHOD(JumpOffBoard);
    RR_METHOD(FlipDown);
    RR_METHOD(FlipUp);
}

namespace {
void Play(CharacterAnimationController* animation, CharacterAnimation move) {
    if (animation) animation->SetAnimation(move);
}
}  // namespace

void CharacterActionController::Jump() {
    CharacterMovementController* movement = MovementController();
    // Replaces the vertical speed instead of adding to it, so a fall before the jump does not make
    // it lower.
    if (movement) movement->SetVelocityY(CharacterConstants::JumpSpeed);
    Play(AnimationController(), CharacterAnimation::Jump);
    // Takes one jump off without looking at how many are left; a caller that wants a limit has to
    // test the count first.
    if (CharacterStateController* states = States()) states->SetRemainingJumps(states->RemainingJumps() - 1);
    if (CharacterEffectController* effect = EffectController()) effect->SpawnJumpEffect();
}

void CharacterActionController::MultiJump() {
    CharacterMovementController* movement = MovementController();
    // Only ever raises the speed. If MultiJumpSpeed were 10, a hero falling at -15 or rising at 4
    // would get 10, while one rising at 12 would keep 12. The jump is used up in both cases.
    if (movement && movement->VelocityY() < CharacterConstants::MultiJumpSpeed)
        movement->SetVelocityY(CharacterConstants::MultiJumpSpeed);
    Play(AnimationController(), CharacterAnimation::Flip);
    if (CharacterStateController* states = States()) states->SetRemainingJumps(states->RemainingJumps() - 1);
    if (CharacterEffectController* effect = EffectController()) effect->SpawnMultiJumpEffect();
    if (CharacterTrailController* trail = TrailController()) trail->SpawnAfterimage();
}

// Needs a land the hero stood on recently; without one it ends before the animation and the sound.
// An inclination of exactly 0 counts as no up-slope and gets the boost. The dive time is set, not
// added, so a second dive restarts it and does not stack.
void CharacterActionController::Dive() {
    CharacterStateController* states = States();
    Entities::Land* land = states ? states->RecentlyStandLand.Get() : nullptr;
    if (!land) return;
    // On an up-slope the dive is only a look: no speed boost.
    if (land->Inclination() <= 0) {
        if (CharacterMovementController* movement = MovementController())
            movement->RemainingDiveTime = CharacterConstants::OneDiveTime;
    }
    Play(AnimationController(), CharacterAnimation::Dive);
    if (CharacterEffectController* effect = EffectController()) effect->PlayDownSound();
}

void CharacterActionController::QuickDrop() {
    CharacterMovementController* movement = MovementController();
    // A hero already falling at the limit or faster is left alone, so repeated calls neither
    // replay the animation and sound nor renew LastQuickDropTime. With a limit of 20, -20 returns
    // here and -19 goes on.
    if (movement && movement->VelocityY() <= -CharacterConstants::MaxDropSpeed) return;
    Play(AnimationController(), CharacterAnimation::Drop);
    if (movement) movement->SetVelocityY(-CharacterConstants::MaxDropSpeed);
    if (CharacterStateController* states = States()) {
        // The drop uses up all remaining jumps, so none is left until other code sets the count
        // again.
        states->SetRemainingJumps(0);
        states->LastQuickDropTime = Engine::Time::GameTime();
    }
    if (CharacterTrailController* trail = TrailController()) trail->SpawnAfterimage();
    if (CharacterEffectController* effect = EffectController()) effect->PlayDownSound();
}

void CharacterActionController::JumpOffBoard() {
    CharacterStateController* states = States();
    if (!states) return;
    // Raised before Release, so code reached from there already sees it. It is set even when no
    // board is touched, and this method does not lower it again.
    states->IsJumpingOffBoard = true;
    if (Entities::FloatingBoard* board = states->TouchingFloatingBoard()) board->Release();
}

// Changes only looks and sound: velocity and jump count stay as they are, so the movement that
// goes with the flip has to come from the caller. FlipUp works the same way.
void CharacterActionController::FlipDown() {
    Play(AnimationController(), CharacterAnimation::FlipDown);
    if (CharacterTrailController* trail = TrailController()) trail->SpawnAfterimage();
    if (CharacterEffectController* effect = EffectController()) effect->PlayDownSound();
}

void CharacterActionController::FlipUp() {
    Play(AnimationController(), CharacterAnimation::FlipUp);
    if (CharacterTrailController* trail = TrailController()) trail->SpawnAfterimage();
    if (CharacterEffectController* effect = EffectController()) effect->PlayUpSound();
}

void CharacterActionController::Bounce(Engine::Vec2 velocity, float velocityLockTime,
                                       Entities::Land* focusLand) {
    if (CharacterMovementController* movement = MovementController()) {
        movement->VelocityLockTime = velocityLockTime;
        movement->SetVelocity(velocity);
        movement->VelocityXBeforeBounce = movement->VelocityX();
    }
    Play(AnimationController(), CharacterAnimation::Bounce);
    if (CharacterStateController* states = States()) {
        // Replaces the land that Dive works with: after a bounce, Dive judges the slope of
        // focusLand, and a null focusLand makes it do nothing. The rope is cleared along with it,
        // so a rope from before the bounce is no longer remembered.
        states->RecentlyStandLand = focusLand;
        states->RecentlyStandRope = nullptr;
    }
}

}  // namespace Character
