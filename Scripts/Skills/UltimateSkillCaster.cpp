/*
 * Polls the rage of the hero found in Awake and ends the object when it reads 0. Without a hero
 * the object is left alone.
 */
#include "Scripts/Skills/UltimateSkillCaster.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Skills {

RR_REGISTER(UltimateSkillCaster, Engine::Behaviour) {}

Character::ZombieCharacter* UltimateSkillCaster::Hero() const {
    return _character.Get();
}

void UltimateSkillCaster::Awake() {
    _character = gameObject()->GetComponentInParent<Character::ZombieCharacter>();
}

void UltimateSkillCaster::Update() {
    Character::ZombieCharacter* hero = _character.Get();
    if (_ended || !hero || hero->Rage() != 0) return;
    // Set before the hook, so OnSkillEnd runs once even if another Update comes before the
    // removal.
    _ended = true;
    OnSkillEnd();
    gameObject()->world()->Destroy(gameObject());
}

}  // namespace Skills
