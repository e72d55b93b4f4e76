#pragma once
// Base of the hero's nine modules. Each accessor returns the component of that type on the hero's object,
// looked up on first use and again when the cached one has gone. The hero, its body and its collider are
// required siblings (a module without them is refused or stays asleep), so Character(), Rigidbody() and
// Collider() are never null; the other modules are optional and may be.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Cached.h"

namespace Engine {
class Rigidbody2D;
class Collider2D;
}  // namespace Engine

namespace Character {

class ZombieCharacter;
class CharacterStateController;
class CharacterAnimationController;
class CharacterMovementController;
class CharacterWeaponSkillController;
class CharacterUltimateSkillController;
class CharacterEffectController;
class CharacterTrailController;
class CharacterActionController;
class CharacterInputController;

using Engine::CachedComponent;

class CharacterBehaviour : public Engine::Behaviour {
    RR_TYPE(CharacterBehaviour)
public:
    ZombieCharacter* Character() const;
    CharacterStateController* States() const;
    CharacterAnimationController* AnimationController() const;
    CharacterMovementController* MovementController() const;
    CharacterWeaponSkillController* WeaponSkillController() const;
    CharacterUltimateSkillController* UltimateSkillController() const;
    CharacterEffectController* EffectController() const;
    CharacterTrailController* TrailController() const;
    CharacterActionController* ActionController() const;
    CharacterInputController* InputController() const;
    Engine::Rigidbody2D* Rigidbody() const;
    Engine::Collider2D* Collider() const;

protected:
    CharacterBehaviour() = default;

private:
    mutable Engine::Ref<ZombieCharacter> _character;
    mutable Engine::Ref<CharacterStateController> _states;
    mutable Engine::Ref<CharacterAnimationController> _animation;
    mutable Engine::Ref<CharacterMovementController> _movement;
    mutable Engine::Ref<CharacterWeaponSkillController> _weaponSkill;
    mutable Engine::Ref<CharacterUltimateSkillController> _ultimateSkill;
    mutable Engine::Ref<CharacterEffectController> _effect;
    mutable Engine::Ref<CharacterTrailController> _trail;
    mutable Engine::Ref<CharacterActionController> _action;
    mutable Engine::Ref<CharacterInputController> _input;
    mutable Engine::Ref<Engine::Rigidbody2D> _rigidbody;
    mutable Engine::Ref<Engine::Collider2D> _collider;
};

}  // namespace Character
