/*
 * Holds the hero's mana and rage and ties its modules together. The modules are reached through
 * cached lookups, and callers here check for a missing one before using it. Mana refills in
 * Update, and rage comes in through AddRageIfPossible; both are stored by clamping setters, so
 * they stay within range. The cast points, the death handling and the trace are put together from
 * the state of the animation, movement and state modules.
 */
#include "Scripts/Character/ZombieCharacter.h"

#include <vector>

#include "Engine/Core/Cached.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Character/CharacterActionController.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterAnimationExtensions.h"
#include "Scripts/Character/CharacterConstants.h"
#include "Scripts/Character/CharacterInputController.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Character/CharacterWeaponSkillController.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/Rope.h"
#include "Scripts/Features/MoveController.h"

namespace Character {

RR_REGISTER(ZombieCharacter, Entities::Creature) {
    RR_REQUIRES(Engine::Rigidbody2D, Engine::Collider2D);
    RR_FIELD(maxMana);
    RR_FIELD(maxJumps);
    RR_FIELD(skillCastOffset);
    RR_FIELD(skillEffectOffset);
    RR_FIELD(weapon);
}

ZombieCharacter::ZombieCharacter() {
    camp = Enumerations::Camp::Zombie;
}

ZombieCharacter* ZombieCharacter::Current() {
    return Engine::CachedObjectOfType(_current, false);
}

void ZombieCharacter::SetMana(float value) {
    _mana = Engine::Mathf::Clamp(value, 0, maxMana);
}
void ZombieCharacter::SetRage(float value) {
    // The clamp at 0 matters to the ultimate skill, which ends when rage compares equal to 0.
    _rage = Engine::Mathf::Clamp(value, 0, CharacterConstants::MaxRage);
}

bool ZombieCharacter::ShowWeapon() const {
    Engine::SpriteRenderer* w = weapon.Get();
    return w && w->enabled();
}

void ZombieCharacter::SetShowWeapon(bool show) {
    if (Engine::SpriteRenderer* w = weapon.Get()) w->SetEnabled(show);
}

void ZombieCharacter::AddRageIfPossible(float value) {
    CharacterInputController* input = InputModule();
    CharacterUltimateSkillController* ultimate = UltimateSkillModule();
    if (input && input->UltimateSkillLocked) return;
    // IsCasting includes the lock time after the skill has finished, so no rage is earned then
    // either. The drain of a running ultimate calls SetRage directly and is not held up by these
    // checks.
    if (ultimate && ultimate->IsCasting()) return;
    SetRage(_rage + value);
}

float ZombieCharacter::AttackAngle() const {
    // In degrees: 0 points right and 180 left, following the sign of the x scale that the movement
    // module sets.
    return transform().LocalScale().x > 0 ? 0.f : 180.f;
}

Engine::Vec2 ZombieCharacter::SkillCastOffsetMultiply() const {
    Engine::Vec2 m{transform().LocalScale().x > 0 ? 1.f : -1.f, 1.f};
    CharacterAnimationController* animation = AnimationModule();
    // RunDown turns the offset over vertically, so with the facing a cast offset of (2, 1) becomes
    // (-2, 1) when facing left and (-2, -1) when also in RunDown.
    if (animation && animation->Animation() == CharacterAnimation::RunDown) m.y = -1;
    return m;
}

Engine::Vec2 ZombieCharacter::SkillCastPoint() const {
    Engine::Vec2 m = SkillCastOffsetMultiply();
    return transform().Position().XY() + Engine::Vec2{skillCastOffset.x * m.x, skillCastOffset.y * m.y};
}

Engine::Vec2 ZombieCharacter::SkillEffectPoint() const {
    Engine::Vec2 m = SkillCastOffsetMultiply();
    return transform().Position().XY() + Engine::Vec2{skillEffectOffset.x * m.x, skillEffectOffset.y * m.y};
}

CharacterMovementController* ZombieCharacter::MovementModule() const {
    return CachedComponent(gameObject(), _movement);
}
CharacterStateController* ZombieCharacter::States() const {
    return CachedComponent(gameObject(), _state);
}
CharacterActionController* ZombieCharacter::ActionModule() const {
    return CachedComponent(gameObject(), _action);
}
CharacterInputController* ZombieCharacter::InputModule() const {
    return CachedComponent(gameObject(), _input);
}
CharacterAnimationController* ZombieCharacter::AnimationModule() const {
    return CachedComponent(gameObject(), _animation);
}
Engine::Vec2 ZombieCharacter::DrawnCenterPoint() const {
    Engine::Vec2 centre = CenterPoint();
    const CharacterAnimationController* animation = AnimationModule();
    const Engine::GameObject* drawn = animation ? animation->body.Get() : nullptr;
    // When the body is drawn upside down, the centre is mirrored about the hero's own position:
    // with the hero at y 4 and a centre at 5, the result is 2 * 4 - 5 = 3.
    if (drawn && drawn->transform().LocalScale().y < 0) centre.y = 2 * transform().Position().y - centre.y;
    return centre;
}
CharacterWeaponSkillController* ZombieCharacter::WeaponSkillModule() const {
    return CachedComponent(gameObject(), _weaponSkill);
}
CharacterUltimateSkillController* ZombieCharacter::UltimateSkillModule() const {
    return CachedComponent(gameObject(), _ultimateSkill);
}

void ZombieCharacter::Awake() {
    Creature::Awake();
    // An inactive or disabled hero does not take the place of the current one.
    if (IsActiveAndEnabled()) _current = this;
}

void ZombieCharacter::Update() {
    Creature::Update();
    // Adds one point of mana per second; the setter stops it at maxMana.
    SetMana(_mana + Engine::Time::DeltaTime());
}

void ZombieCharacter::OnInjury(float) {
    if (Core::GamingRecorder* recorder = Core::GamingRecorder::Instance()) recorder->RecordInjure();
}

void ZombieCharacter::OnDeath() {
    if (CharacterAnimationController* animation = AnimationModule())
        animation->SetAnimation(CharacterAnimation::Death);
    // Only x is stopped. The movement module's step for a dead hero changes just y, so the hero
    // drops straight down from here unless something else pushes it.
    if (CharacterMovementController* movement = MovementModule()) movement->SetVelocityX(0);
    // Shots that kept pace with the running hero stop keeping it.
    if (Engine::World* world = gameObject()->world()) {
        std::vector<Features::MoveController*> movers;
        world->FindObjectsOfType(movers, true);
        // This clears the extra velocity of every mover found in the world, not only of shots the
        // hero fired.
        for (Features::MoveController* m : movers) m->ExtraVelocity = {};
    }
}

void ZombieCharacter::FillTrace(Entities::CreatureTrace& out) const {
    Creature::FillTrace(out);
    out.mana = _mana;
    out.rage = _rage;
    if (CharacterAnimationController* animation = AnimationModule()) {
        // Names are static texts; RunDown has no state name of its own.
        CharacterAnimation a = animation->Animation();
        out.animation = a == CharacterAnimation::RunDown
                            ? "RunDown"
                            : CharacterAnimationExtensions::GetAnimationName(a).data();
    }
    if (CharacterStateController* states = States()) {
        out.jumpsLeft = states->RemainingJumps();
        // Tested before plain land, because a hero on a board passes the land test as well.
        // Touching a board is not enough: one met from below or from the side fails
        // IsStandingOnLand. Each of these questions runs a new overlap query, so the answer
        // describes the moment of the call and not the last landing.
        if (states->TouchingFloatingBoard() && states->IsStandingOnLand())
            out.standing = "board";
        else if (states->IsStandingOnLand())
            out.standing = "land";
        else if (states->IsStandingOnRope())
            out.standing = "rope";
        else
            out.standing = "air";
        out.diveQueued = states->WillDiveOnDropToLand;
        // These are the remembered land and rope, so a name can be given while standing says air.
        // With nothing remembered, the field keeps what it held before.
        if (Entities::Land* land = states->RecentlyStandLand.Get())
            out.land = land->gameObject()->Name().c_str();
        if (Entities::Rope* rope = states->RecentlyStandRope.Get())
            out.rope = rope->gameObject()->Name().c_str();
    }
    if (CharacterMovementController* movement = MovementModule()) {
        // Tells a reader of the trace that the movement values below were filled in; without the
        // module they are left untouched.
        out.hasMovement = true;
        out.velocityLockTime = movement->VelocityLockTime;
        out.remainingDiveTime = movement->RemainingDiveTime;
        out.gravityMultiply = movement->GravityMultiply;
        out.runSpeed = movement->RunSpeed();
        out.velocityXBeforeBounce = movement->VelocityXBeforeBounce;
        out.runReverse = movement->RunReverse;
    }
}

}  // namespace Character
