/*
 * Implements the lookups by which the hero's modules reach each other and the hero's physics
 * components. Each accessor hands the module's own game object and one cache field to a helper:
 * RequiredComponent for the three types named in the registration, CachedComponent for the rest.
 * The caches belong to the single module, so each module fills its own.
 */
#include "Scripts/Character/CharacterBehaviour.h"

#include "Engine/Core/Register.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Character/CharacterActionController.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterEffectController.h"
#include "Scripts/Character/CharacterInputController.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/CharacterTrailController.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Character/CharacterWeaponSkillController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Character {

// The other modules are optional (a hero may go without trail or skills); these three are not.
RR_REGISTER(CharacterBehaviour, Engine::Behaviour) {
    // Keep this list in step with the accessors that use RequiredComponent: their promise never to
    // return null rests on it.
    RR_REQUIRES(ZombieCharacter, Engine::Rigidbody2D, Engine::Collider2D);
}

// The cache fields are mutable, so a const accessor can fill them. Callers use this result without
// a null test, as the input module does in Controllable.
ZombieCharacter* CharacterBehaviour::Character() const {
    return Engine::RequiredComponent(gameObject(), _character);
}
// May return null, as may the other accessors built on CachedComponent, so callers test the
// result. The animation module, for example, falls back to speed 1 when there is no movement
// module.
CharacterStateController* CharacterBehaviour::States() const {
    return CachedComponent(gameObject(), _states);
}
CharacterAnimationController* CharacterBehaviour::AnimationController() const {
    return CachedComponent(gameObject(), _animation);
}
CharacterMovementController* CharacterBehaviour::MovementController() const {
    return CachedComponent(gameObject(), _movement);
}
CharacterWeaponSkillController* CharacterBehaviour::WeaponSkillController() const {
    return CachedComponent(gameObject(), _weaponSkill);
}
CharacterUltimateSkillController* CharacterBehaviour::UltimateSkillController() const {
    return CachedComponent(gameObject(), _ultimateSkill);
}
CharacterEffectController* CharacterBehaviour::EffectController() const {
    return CachedComponent(gameObject(), _effect);
}
CharacterTrailController* CharacterBehaviour::TrailController() const {
    return CachedComponent(gameObject(), _trail);
}
CharacterActionController* CharacterBehaviour::ActionController() const {
    return CachedComponent(gameObject(), _action);
}
CharacterInputController* CharacterBehaviour::InputController() const {
    return CachedComponent(gameObject(), _input);
}
Engine::Rigidbody2D* CharacterBehaviour::Rigidbody() const {
    return Engine::RequiredComponent(gameObject(), _rigidbody);
}
Engine::Collider2D* CharacterBehaviour::Collider() const {
    return Engine::RequiredComponent(gameObject(), _collider);
}

}  // namespace Character
