/*
 * Update looks up the hero's weapon skill each frame, swaps the icon when it differs from the last
 * one shown and refreshes the cooldown and mana masks. ShowIcon serves both Start and Update and
 * records the sprite that Update compares against.
 */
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
    RR_FIELD(caption);
}

namespace {
// Also hands the hero back through the reference. A non-null skill implies a non-null hero, which
// Update relies on when it reads the mana.
Skills::SkillBase* HeroWeaponSkill(Character::ZombieCharacter*& hero) {
    hero = Character::ZombieCharacter::Current();
    Character::CharacterWeaponSkillController* weapon = hero ? hero->WeaponSkillModule() : nullptr;
    return weapon ? weapon->weaponSkill : nullptr;
}
}  // namespace

void WeaponSkillButton::Start() {
    Character::ZombieCharacter* hero = nullptr;
    Skills::SkillBase* skill = HeroWeaponSkill(hero);
    // Called even with null: _shownIcon starts as null, so Update would see no change and leave
    // the caption unset.
    ShowIcon(skill ? skill->icon : nullptr);
}

void WeaponSkillButton::ShowIcon(const Engine::Sprite* sprite) {
    _shownIcon = sprite;
    if (Engine::UIImage* image = icon.Get()) {
        if (sprite) image->SetSprite(sprite);
        if (image->enabled() != (sprite != nullptr)) image->SetEnabled(sprite != nullptr);
    }
    if (Engine::GameObject* label = caption.Get())
        if (label->activeSelf() != (sprite == nullptr)) label->SetActive(sprite == nullptr);
}

void WeaponSkillButton::Update() {
    Character::ZombieCharacter* hero = nullptr;
    Skills::SkillBase* skill = HeroWeaponSkill(hero);
    if (!skill) return;
    if (skill->icon != _shownIcon) ShowIcon(skill->icon);
    // A CoolingTime of 3 with a cooldown of 12 fills 0.25; a cooldown of 0 gives 0 instead of a
    // division by zero.
    if (Engine::UIImage* mask = coolingMask.Get())
        mask->SetFillAmount(skill->cooldown > 0 ? skill->CoolingTime() / skill->cooldown : 0);
    if (Engine::UIImage* mask = manaNotEnoughMask.Get()) {
        const bool lacking = hero->Mana() < static_cast<float>(skill->manaCost);
        if (mask->enabled() != lacking) mask->SetEnabled(lacking);
    }
}

}  // namespace UI
