/*
 * Turns a trigger contact into damage to a creature, a contest with another source, or both.
 * OnTriggerEnter2D decides, OnHit carries out the side effects of a landed hit, and DestroySelf
 * those of a lost contest. The two endings differ: a source used up by its own hit is removed
 * directly by OnHit, while a loser goes through DestroySelf, which sets _destroyed, pays the hero
 * and may leave the object falling for a while.
 */
#include "Scripts/Features/CollisionDamage.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Features/DropAnimation.h"
#include "Scripts/Features/EffectSpawn.h"

namespace Features {

using Engine::Collider2D;
using Enumerations::Camp;
using Strength = CollisionDamage::Strength;

RR_ENUM_NAMES(Strength, {{"Weak", 0}, {"Low", 1}, {"Normal", 2}, {"High", 3}, {"Ultimate", 4}});

RR_REGISTER(CollisionDamage, Engine::Behaviour) {
    RR_FIELD(unitName);
    RR_FIELD(damage);
    RR_FIELD(camp);
    RR_FIELD(strength);
    RR_FIELD(collideWithSameType);
    RR_FIELD(damageSound);
    RR_FIELD(damageEffect);
    RR_FIELD(damageRage);
    RR_FIELD(destroysAfterCauseDamage);
    RR_FIELD(destroysAfterCollideWithSameType);
    RR_FIELD(destroyEffect);
    RR_FIELD(hasDestroyAnimation);
    RR_FIELD(destroyRage);
    RR_FIELD(dontDamageCharacterBelowRope);
    RR_FIELD(dontDamageAbove);
    RR_FIELD(dontDamageBelow);
    RR_FIELD(damageSingleTargetMultiTimes);
    RR_METHOD(DestroySelf);
}

namespace {

// Any other creature, and a hero with no animation module, counts as not below the rope and so can
// be hurt.
bool HeroRunsBelowRope(const Entities::Creature* c) {
    auto* hero = dynamic_cast<const Character::ZombieCharacter*>(c);
    if (!hero) return false;
    auto* animation = hero->AnimationModule();
    return animation && animation->Animation() == Character::CharacterAnimation::RunDown;
}

void GiveHeroRage(float value) {
    if (auto* hero = Character::ZombieCharacter::Current()) hero->AddRageIfPossible(value);
}

}  // namespace

// Null until a hit has been remembered, which damageSingleTargetMultiTimes prevents.
Entities::Creature* CollisionDamage::LastDamagedCreature() const {
    return _lastDamagedCreature.Get();
}

void CollisionDamage::Awake() {
    _collider = GetComponent<Collider2D>();
    if (Collider2D* c = _collider.Get()) c->SetEnabled(false);
}

void CollisionDamage::Start() {
    // Awake does not record the earlier state, so a collider that was set up as disabled is
    // switched on here too.
    if (Collider2D* c = _collider.Get()) c->SetEnabled(true);
}

void CollisionDamage::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()) return;
    Engine::GameObject* go = other->gameObject();

    // Only the latest victim is remembered: touching A, B, then A again hurts A twice. A creature
    // that fails this test still falls through to the contest below.
    if (auto* c = go->GetComponent<Entities::Creature>();
        c && c->camp != camp && !c->LockHealth() && c != _lastDamagedCreature.Get()) {
        // A refused victim ends the whole contact: the source is not destroyed by it either.
        if (dontDamageCharacterBelowRope && HeroRunsBelowRope(c)) return;
        float sourceY = transform().Position().y;
        // Heights are compared with the source's own position, not its collider's centre; a victim
        // at exactly the same height passes both tests.
        if (dontDamageAbove && c->CenterPoint().y > sourceY) return;
        if (dontDamageBelow && c->CenterPoint().y < sourceY) return;
        c->GetDamage(damage);
        if (!damageSingleTargetMultiTimes) _lastDamagedCreature = c;
        OnHit();
    }

    if (collideWithSameType && destroysAfterCollideWithSameType) {
        auto* d = go->GetComponent<CollisionDamage>();
        // Each side judges only itself. When Normal (2) meets High (3), the Normal side sees 3 >=
        // 2 and goes, while the High side sees 2 >= 3 fail and stays.
        if (d && d->camp != camp && d->collideWithSameType && d->strength >= strength) DestroySelf();
    }
}

void CollisionDamage::OnHit() {
    Engine::Vec3 position = transform().Position();
    if (damageSound)
        if (auto* audio = Core::AudioManager::Instance())
            audio->PlaySound(damageSound, position, 1, false, 0);
    if (damageEffect) {
        Collider2D* own = _collider.Get();
        EffectSpawn::Spawn(*damageEffect, own ? own->Bounds().center : Engine::Vec2{position.x, position.y});
    }
    if (camp == Camp::Zombie) GiveHeroRage(damageRage);
    if (destroysAfterCauseDamage) gameObject()->world()->Destroy(gameObject());
}

void CollisionDamage::DestroySelf() {
    // With a drop animation the object lives on after this call, so without the guard a second one
    // would pay the rage and count the unit again.
    if (_destroyed) return;
    _destroyed = true;

    if (camp != Camp::Zombie) {
        GiveHeroRage(destroyRage);
        if (auto* recorder = Core::GamingRecorder::Instance()) recorder->RecordCollect(unitName);
    }
    // Must come before the drop animation is added: its Awake disables and destroys the colliders
    // that this centre is read from.
    if (destroyEffect) {
        auto* first = gameObject()->GetComponentInChildren<Collider2D>(true);
        Engine::Vec3 p = transform().Position();
        EffectSpawn::Spawn(*destroyEffect, first ? first->Bounds().center : Engine::Vec2{p.x, p.y});
    }
    if (hasDestroyAnimation) {
        // An existing animation is kept; it removes the object itself once faded.
        if (!GetComponent<DropAnimation>()) gameObject()->AddComponent<DropAnimation>();
    } else {
        gameObject()->world()->Destroy(gameObject());
    }
}

}  // namespace Features
