/*
 * Keeps a creature's health and shows what damage does to it. Awake caches the components and
 * fills the health; GetDamage then runs the chain of injury, blood, flash, reaction and, at zero
 * health, death, while Update regenerates health and ends the flash GetDamage started. The two
 * share _shineTime, the flash time left. Absent components and templates are skipped.
 */
#include "Scripts/Entities/Creature.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Features/EffectSpawn.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/VisualEffects/ChangeHSV.h"
#include "Scripts/VisualEffects/HitReaction.h"

namespace Entities {

RR_REGISTER(Creature, Engine::Behaviour) {
    RR_FIELD(camp);
    RR_FIELD(name);
    RR_FIELD(maxHealth);
    RR_FIELD(healSpeed);
    RR_FIELD(damageReduction);
    RR_FIELD(blood);
    RR_FIELD(deathAnimation);
    RR_FIELD(deathEffect);
    RR_FIELD(destroyOnDeath);
    RR_FIELD(destroyDelay);
}

using Engine::Vec2;
using Engine::Vec3;
using Engine::Mathf::Clamp;

namespace {
// The flash of a hit: the picture brightens for this long.
constexpr float ShineDuration = 0.1f;
constexpr float ShineValue = 0.75f;
}  // namespace

void Creature::Awake() {
    _collider = GetComponent<Engine::Collider2D>();
    _hsv = GetComponent<VisualEffects::ChangeHSV>();
    _hitReaction = GetComponent<VisualEffects::HitReaction>();
    // A zero or negative maxHealth starts the creature at 0, which counts as dead from the outset.
    _health = maxHealth > 0 ? maxHealth : 0;
}

void Creature::Update() {
    const float dt = Engine::Time::DeltaTime();
    // Health at 0 is left out, so regeneration cannot bring a dead creature back.
    if (_health > 0) _health = Clamp(_health + dt * healSpeed, 0, maxHealth);
    if (VisualEffects::ChangeHSV* hsv = _hsv.Get(); hsv && _shineTime > 0) {
        _shineTime = Clamp(_shineTime - dt, 0, 1);
        // The step that reaches 0 also resets the brightness; after it the test above leaves the
        // component alone until the next hit.
        hsv->SetValue(_shineTime == 0 ? 0 : _shineValue);
    }
}

void Creature::SetHealth(float value) {
    _health = Clamp(value, 0, maxHealth);
}

Engine::Collider2D* Creature::Collider() const {
    return _collider.Get();
}

Vec2 Creature::CenterPoint() const {
    Vec2 p = transform().Position().XY();
    if (Engine::Collider2D* c = _collider.Get()) p += c->Offset();
    return p;
}

Vec2 Creature::SkillCastPoint() const {
    return transform().Position().XY();
}

Vec2 Creature::SkillEffectPoint() const {
    return transform().Position().XY();
}

void Creature::GetDamage(float damage) {
    if (_lockHealth || _health == 0) return;
    const float effective = (1 - damageReduction) * damage;
    // With 20 damage and a reduction of 0.25, 15 gets through. A reduction of 1 leaves nothing, so
    // there is no blood or flash; the negated test also turns away NaN.
    if (!(effective > 0)) return;
    OnInjury(effective);
    _health = Clamp(_health - effective, 0, maxHealth);
    if (Engine::GameObject* b = blood.Get()) {
        Vec2 at = _collider ? _collider->Bounds().center : transform().Position().XY();
        // Removed after the effects' lifetime, so a long stage does not gather them.
        if (Engine::World* w = gameObject()->world())
            if (Engine::GameObject* copy = w->Instantiate(*b, Vec3(at), 0))
                w->Destroy(copy, Features::EffectSpawn::EffectLifetime);
    }
    if (VisualEffects::ChangeHSV* hsv = _hsv.Get()) {
        _shineTime = ShineDuration;
        // Read at each hit, so a changed setting counts from the next flash: 0.25 instead of 0.75.
        _shineValue = Player::GameSettings::ReduceFlashes() ? ShineValue / 3 : ShineValue;
        hsv->SetValue(_shineValue);
    }
    if (VisualEffects::HitReaction* reaction = _hitReaction.Get()) reaction->Play();
    // Clamp stops at exactly 0, so the equality holds after overkill too: 10 health less 15 gives
    // 0, not -5.
    if (_health == 0) {
        OnDeath();
        Die();
    }
}

void Creature::Die() {
    if (deathEffect) StartRoutine(DeathEffectRoutine());
    if (!deathAnimation.empty())
        if (auto* animator = GetComponent<Engine::Animator>()) animator->Play(deathAnimation);
    if (destroyOnDeath)
        if (Engine::World* w = gameObject()->world()) w->Destroy(gameObject(), destroyDelay);
}

// The effect appears 0.1 s before a delayed removal, so it covers the moment the creature vanishes.
Engine::Routine Creature::DeathEffectRoutine() {
    // A destroyDelay of 0.5 waits 0.4 s; 0.1 or less does not wait. The delay counts here even
    // when destroyOnDeath is off.
    if (destroyDelay > 0.1f) co_await Engine::Wait::Seconds(destroyDelay - 0.1f);
    // Looked up after the wait, so no raw pointer is held across it.
    Engine::GameObject* effect = deathEffect.Get();
    Engine::World* w = gameObject()->world();
    if (!effect || !w) co_return;
    Vec2 c = CenterPoint();
    w->Instantiate(*effect, Vec3(c.x, c.y, 0), 0);
}

void Creature::RefreshCollider() {
    if (Engine::Collider2D* c = _collider.Get()) {
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
}

void Creature::FillTrace(CreatureTrace& out) const {
    out.position = transform().Position().XY();
    // Without a body the record keeps the velocity it came with.
    if (auto* body = GetComponent<Engine::Rigidbody2D>()) out.velocity = body->Velocity();
    out.health = _health;
    out.facing = transform().LocalScale().x < 0 ? -1.f : 1.f;
}

}  // namespace Entities
