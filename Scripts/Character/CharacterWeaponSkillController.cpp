/*
 * Holds the hero's own copy of a weapon skill and casts it. Start or SetWeaponSkill makes the
 * copy, after which weaponSkill points at it instead of the shared record, and the cooldown, cost
 * and cast calls all go through that pointer. With no skill set they return 0 or do nothing.
 */
#include "Scripts/Character/CharacterWeaponSkillController.h"

#include <algorithm>

#include "Engine/Core/Register.h"
#include "Engine/Data/AssetDatabase.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Skills/SkillBase.h"

namespace Character {

RR_REGISTER(CharacterWeaponSkillController, CharacterBehaviour) {
    RR_FIELD(weaponSkill);
}

CharacterWeaponSkillController::CharacterWeaponSkillController() = default;
CharacterWeaponSkillController::~CharacterWeaponSkillController() = default;

void CharacterWeaponSkillController::Start() {
    // If SetWeaponSkill ran before the first frame, weaponSkill is already the copy and must not
    // be copied again.
    if (weaponSkill && weaponSkill != _copy.get()) SetWeaponSkill(weaponSkill);
}

void CharacterWeaponSkillController::SetWeaponSkill(Skills::SkillBase* record) {
    if (!record) {
        weaponSkill = nullptr;
        _copy.reset();
        return;
    }
    // The old copy may still host pending casts through the hero's routines; they read the record, so
    // it must outlive them: keep it until the hero goes.
    std::unique_ptr<Skills::SkillBase> next = Engine::AssetDatabase::CopyRecord(*record);
    if (_copy) _retired.push_back(std::move(_copy));
    _copy = std::move(next);
    weaponSkill = _copy.get();
}

float CharacterWeaponSkillController::CoolingTime() const {
    return weaponSkill ? weaponSkill->CoolingTime() : 0;
}

float CharacterWeaponSkillController::ManaCost() const {
    return weaponSkill ? static_cast<float>(weaponSkill->manaCost) : 0;
}

void CharacterWeaponSkillController::CastWeaponSkill() {
    ZombieCharacter* hero = Character();
    if (!weaponSkill || !hero) return;
    weaponSkill->Cast(*hero, 0);
    if (CharacterAnimationController* animation = AnimationController())
        animation->PlayAttackAnimation(weaponSkill->castAnimation);
    // The cost is not checked here: with 3 mana and a cost of 5 the skill is cast and mana ends at
    // 0.
    hero->SetMana(std::clamp(hero->Mana() - static_cast<float>(weaponSkill->manaCost), 0.f, hero->maxMana));
}

}  // namespace Character
