#pragma once
// Everything that has health: the hero, the plant enemies and the bosses.
//
// Health starts at maxHealth on creation and regenerates by healSpeed per second while alive. GetDamage
// is the one damage rule (lock, reduction, injury call, blood, flash and hit reaction, death); the blood
// copy is removed after the effects' lifetime. Writing Health directly skips all of it, so a creature
// set to 0 that way is dead without a death animation or effect.
#include <string>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Routine.h"
#include "Scripts/Enumerations/Camp.h"

namespace Engine {
class Collider2D;
}
namespace VisualEffects {
class ChangeHSV;
class HitReaction;
}  // namespace VisualEffects

namespace Entities {

// One physics step of a creature as the run trace writes it (rotrunner --trace). Creature fills the
// position, velocity and health; the hero adds the rest in its own FillTrace. Texts point to static
// strings so that filling a record allocates nothing.
struct CreatureTrace {
    Engine::Vec2 position;
    Engine::Vec2 velocity;
    const char* animation = "";  // the current move's name
    float health = 0;
    float mana = 0;
    float rage = 0;
    int jumpsLeft = 0;
    const char* standing = "";  // what the creature stands on: "land", "rope", "board", or "air"
    float facing = 1;           // the sign of the x scale: 1 faces right

    // The hero's movement state that its velocity does not show; only with `hasMovement`.
    bool hasMovement = false;
    float velocityLockTime = 0;
    float remainingDiveTime = 0;
    float gravityMultiply = 1;
    float runSpeed = 0;
    float velocityXBeforeBounce = 0;
    bool runReverse = false;
    bool diveQueued = false;     // a dive waits for the landing
    const char* land = nullptr;  // the name of the remembered land, or none
    const char* rope = nullptr;  // the name of the remembered rope, or none
};

class Creature : public Engine::Behaviour {
    RR_TYPE(Creature)
public:
    Enumerations::Camp camp = Enumerations::Camp::Plant;
    std::string name;  // display name; the boss health bar shows it
    float maxHealth = 100;
    float healSpeed = 0;
    float damageReduction = 0;                    // damage is multiplied by (1 - damageReduction)
    Engine::Ref<Engine::GameObject> blood;        // template copied at every injury
    std::string deathAnimation;                   // animator state played at death; empty for none
    Engine::Ref<Engine::GameObject> deathEffect;  // template copied at death
    bool destroyOnDeath = false;
    float destroyDelay = 0;

    float Health() const { return _health; }
    // Clamped to 0..maxHealth; runs neither the injury nor the death steps.
    void SetHealth(float value);
    // Locked while the switch is on or anything still holds the lock: a shield that ends must not
    // unlock a hero that a second shield or a super run still protects.
    bool LockHealth() const { return _lockHealth || _healthLockHolders > 0; }
    void SetLockHealth(bool on) { _lockHealth = on; }
    void HoldHealthLock() { ++_healthLockHolders; }
    void ReleaseHealthLock() {
        if (_healthLockHolders > 0) --_healthLockHolders;
    }
    bool IsAlive() const { return _health > 0; }
    // World position plus the collider's offset.
    Engine::Vec2 CenterPoint() const;

    // Direction of a shot in degrees (0 right, 180 left).
    virtual float AttackAngle() const { return 0; }
    virtual Engine::Vec2 SkillCastPoint() const;
    virtual Engine::Vec2 SkillEffectPoint() const;

    void GetDamage(float damage);
    // Off and on again in one call, so overlaps it already has are reported as new contacts.
    void RefreshCollider();

    // Called with the effective damage before health changes.
    virtual void OnInjury(float /*damage*/) {}
    // Called once, when GetDamage takes the last health; the death steps follow it.
    virtual void OnDeath() {}

    // The run trace's record of this creature; subclasses call this first and add their own figures.
    virtual void FillTrace(CreatureTrace& out) const;

    void Awake() override;
    void Update() override;

    Engine::Collider2D* Collider() const;

protected:
    float _health = 0;
    float _shineTime = 0;
    float _shineValue = 0;  // the brightness of this hit's flash (softer with ReduceFlashes)

private:
    void Die();
    Engine::Routine DeathEffectRoutine();

    Engine::Ref<Engine::Collider2D> _collider;
    Engine::Ref<VisualEffects::ChangeHSV> _hsv;
    Engine::Ref<VisualEffects::HitReaction> _hitReaction;
    bool _lockHealth = false;
    int _healthLockHolders = 0;
};

}  // namespace Entities
