#include "Scripts/UI/WeaponSkillButton.h"

#include "Engine/Core/Register.h"
#include "Engine/UI/Graphics.h"
#include "Scripts/Character/CharacterWeaponSkillController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Skills/SkillBase.h"

namespace UI {

RR_REGISTER(WeaponSkillButton, Engine::Behaviour) {
    RR_FIELD(icon);
    RR_FIELD(coolingMask);
    RR_FIELD(manaNotEnoughMask);
}

namespace {
Skills::SkillBase* HeroWeaponSkill(Character::ZombieCharacter*& hero) {
    hero = Character::ZombieCharacter::Current();
    Character::CharacterWeaponSkillController* weapon = hero ? hero->WeaponSkillModule() : nullptr;
    return weapon ? weapon->weaponSkill : nullptr;
}
}  // namespace

void WeaponSkillButton::Start() {
    Character::ZombieCharacter* hero = nullptr;
    Skills::SkillBase* skill = HeroWeaponSkill(hero);
    if (Engine::UIImage* image = icon.Get(); image && skill && skill->icon) image->SetSprite(skill->icon);
}

void WeaponSkillButton::Update() {
    Character::ZombieCharacter* hero = nullptr;
    Skills::SkillBase* skill = HeroWeaponSkill(hero);
    if (!skill) return;
    if (Engine::UIImage* mask = coolingMask.Get())
        mask->SetFillAmount(skill->cooldown > 0 ? skill->CoolingTime() / skill->cooldown : 0);
    if (Engine::UIImage* mask = manaNotEnoughMask.Get()) {
        const bool lacking = hero->Mana() < static_cast<float>(skill->manaCost);
        if (mask->enabled() != lacking) mask->SetEnabled(lacking);
    }
}

}  // namespace UI
