/*
 * Turns a key press or a direct call into one action of the hero. Update reads the bound keys,
 * checks the locks and calls a command; the commands do not look at the locks, so any other caller
 * has to. Each command first asks Controllable. Jump and dive then ask the state module for land,
 * rope or air, in that order, and pass the move to the action module, while the skill commands
 * check their cost and go to the skill modules. Jump and dive in the air also leave flags in the
 * state module for the coming landing.
 */
#include "Scripts/Character/CharacterInputController.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Scripts/Character/CharacterActionController.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterConstants.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Character/CharacterWeaponSkillController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Player/GameButtons.h"
#include "Scripts/Player/GameSettings.h"

namespace Character {

RR_REGISTER(CharacterInputController, CharacterBehaviour) {
    RR_FIELD(DiveLocked);
    RR_FIELD(JumpLocked);
    RR_FIELD(WeaponSkillLocked);
    RR_FIELD(UltimateSkillLocked);
    RR_METHOD(CommandJump);
    RR_METHOD(CommandDive);
    RR_METHOD(CommandWeaponSkill);
    RR_METHOD(CommandUltimateSkill);
    RR_METHOD(LockAllAbilities);
    RR_METHOD(UnlockAllAbilities);
}

namespace {

// FlipDown counts as hanging already, so a jump pressed during the swing down flips the hero back
// up.
bool HangsUnderRope(CharacterAnimation a) {
    return a == CharacterAnimation::RunDown || a == CharacterAnimation::FlipDown;
}

}  // namespace

// The lock time must reach exactly 0; a rest of 0.001 still blocks all commands. A missing
// movement module also gives false, which is why CommandDive can use the module without testing
// it.
bool CharacterInputController::Controllable() const {
    ZombieCharacter* hero = Character();
    CharacterMovementController* movement = MovementController();
    return hero->IsActiveAndEnabled() && hero->IsAlive() && movement && movement->VelocityLockTime == 0;
}

// Follows the cases of CommandDive. On land it answers true only on a floating board, though a
// dive on other land is still possible. In the air it turns false once a quick drop was made
// recently.
bool CharacterInputController::ShowDownIcon() {
    CharacterStateController* states = States();
    if (!states) return false;
    if (states->IsStandingOnLand()) return states->TouchingFloatingBoard() != nullptr;
    if (states->IsOnRopeArea()) return true;
    return !states->RecentlyQuickDropped();
}

// Holds in the same case in which CommandJump flips the hero up onto the rope.
bool CharacterInputController::ShowUpIcon() {
    CharacterStateController* states = States();
    CharacterAnimationController* animation = AnimationController();
    return states && animation && states->IsStandingOnRope() && HangsUnderRope(animation->Animation());
}

void CharacterInputController::CommandJump() {
    if (!Controllable()) return;
    CharacterStateController* states = States();
    CharacterActionController* action = ActionController();
    CharacterAnimationController* animation = AnimationController();
    ZombieCharacter* hero = Character();
    if (!states || !action || !animation) return;
    if (states->IsStandingOnLand()) {
        action->Jump();
    } else if (states->IsStandingOnRope()) {
        if (HangsUnderRope(animation->Animation()))
            action->FlipUp();
        else
            action->Jump();
    } else {
        // With maxJumps at 2, a hero in the air with 2 jumps left makes a Jump, with 1 left a
        // MultiJump, and with 0 none.
        if (states->RemainingJumps() > 0) {
            // No jump used yet (ran off an edge): a full ground jump.
            if (states->RemainingJumps() == hero->maxJumps)
                action->Jump();
            else
                action->MultiJump();
        }
        // Set even when no jump was left, so any jump press in the air cancels the swing under a
        // rope that an earlier dive press asked for.
        states->NotFlipDownOnDropToRope = true;
    }
}

void CharacterInputController::CommandDive() {
    if (!Controllable()) return;
    CharacterStateController* states = States();
    CharacterActionController* action = ActionController();
    CharacterAnimationController* animation = AnimationController();
    CharacterMovementController* movement = MovementController();
    if (!states || !action || !animation) return;
    if (states->IsStandingOnLand()) {
        // The board is tested first, so the hero can leave it even while dive time remains. On
        // other land a press during a dive is dropped; it neither restarts nor lengthens the dive.
        if (states->TouchingFloatingBoard())
            action->JumpOffBoard();
        else if (movement->RemainingDiveTime == 0)
            action->Dive();
    } else if (states->IsStandingOnRope()) {
        CharacterAnimation a = animation->Animation();
        // A press while the hero already hangs, or is in some other move such as Roll, does
        // nothing.
        if (a == CharacterAnimation::FlipUp || a == CharacterAnimation::Run) action->FlipDown();
    } else {
        // The first press in the air drops the hero; another one soon after does not drop it again
        // but asks for a dive on landing.
        if (states->RecentlyQuickDropped())
            states->WillDiveOnDropToLand = true;
        else
            action->QuickDrop();
        // A quick drop that ends on a rope swings the hero under it.
        states->NotFlipDownOnDropToRope = false;
    }
}

// Mana equal to the cost is enough: at a cost of 30, 30 casts and 29 does not. Nothing is deducted
// here.
void CharacterInputController::CommandWeaponSkill() {
    if (!Controllable()) return;
    CharacterWeaponSkillController* weapon = WeaponSkillController();
    ZombieCharacter* hero = Character();
    if (!weapon || !weapon->HasSkill()) return;
    if (weapon->CoolingTime() > 0) return;
    if (hero->Mana() >= weapon->ManaCost()) weapon->CastWeaponSkill();
}

// A press during a cast goes to the recast without a look at rage; only a new cast needs the full
// 100.
void CharacterInputController::CommandUltimateSkill() {
    if (!Controllable()) return;
    CharacterUltimateSkillController* ultimate = UltimateSkillController();
    ZombieCharacter* hero = Character();
    if (!ultimate) return;
    if (ultimate->IsCasting())
        ultimate->RecastUltimateSkill();
    else if (hero->Rage() >= CharacterConstants::MaxRage)
        ultimate->CastUltimateSkill();
}

void CharacterInputController::LockAllAbilities() {
    DiveLocked = JumpLocked = WeaponSkillLocked = UltimateSkillLocked = true;
}

// Clears all four locks, including any that was set singly before LockAllAbilities.
void CharacterInputController::UnlockAllAbilities() {
    DiveLocked = JumpLocked = WeaponSkillLocked = UltimateSkillLocked = false;
}

// A locked command lets the chain go on: with jump locked, jump and dive pressed together dive. A
// command that is called but finds nothing to do still ends the chain for this frame.
void CharacterInputController::Update() {
    if (!Controllable() || Engine::Input::IsMobilePlatform()) return;
    // A stopped game (a panel is open) takes no commands: the key that clicks "resume" must not jump.
    if (Engine::Time::TimeScale() == 0) return;
    namespace Buttons = Player::GameButtons;
    using Player::GameSettings;
    // Only the first command that holds is handled: jump and dive pressed together jump.
    if (Buttons::WentDown(GameSettings::KeyJump(), Buttons::Jump) && !JumpLocked)
        CommandJump();
    else if (Buttons::WentDown(GameSettings::KeyDive(), Buttons::Dive) && !DiveLocked)
        CommandDive();
    else if (Buttons::WentDown(GameSettings::KeyWeaponSkill(), Buttons::WeaponSkill) && !WeaponSkillLocked)
        CommandWeaponSkill();
    else if (Buttons::WentDown(GameSettings::KeyUltimateSkill(), Buttons::UltimateSkill) &&
             !UltimateSkillLocked)
        CommandUltimateSkill();
}

}  // namespace Character
