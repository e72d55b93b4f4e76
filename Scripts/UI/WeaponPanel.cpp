/*
 * Fills the panel from the current hero's weapon skill whenever it is enabled. Continuing sets the
 * hero running, resets the camera, returns the time scale to 1 and deactivates the panel.
 * ContinueGame and ResetCamera are static and work on the current hero and the camera instance, so
 * they need no panel.
 */
#include "Scripts/UI/WeaponPanel.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Text.h"
#include "Scripts/Character/CharacterAnimation.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/CharacterWeaponSkillController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/FollowCamera.h"
#include "Scripts/Skills/SkillBase.h"

namespace UI {

RR_REGISTER(WeaponPanel, Engine::Behaviour) {
    RR_FIELD(icon);
    RR_FIELD(weaponName);
    RR_FIELD(weaponDescription);
    RR_METHOD(OnClick_Continue);
}

void WeaponPanel::OnEnable() {
    SingleBehaviour::OnEnable();
    ShowHeroWeapon();
}

void WeaponPanel::ShowHeroWeapon() {
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    Character::CharacterWeaponSkillController* module = hero ? hero->WeaponSkillModule() : nullptr;
    const Skills::SkillBase* skill = module ? module->weaponSkill : nullptr;
    // Without a hero, a weapon module or a skill the widgets are left as they are. Below, a
    // missing icon or an empty text likewise keeps what its widget already shows.
    if (!skill) return;
    if (Engine::UIImage* image = icon.Get(); image && skill->icon) image->SetSprite(skill->icon);
    if (Engine::UIText* label = weaponName.Get(); label && !skill->name.empty()) label->SetText(skill->name);
    if (Engine::UIText* label = weaponDescription.Get(); label && !skill->description.empty())
        label->SetText(skill->description);
}

void WeaponPanel::OnClick_Continue() {
    ContinueGame();
    Engine::Time::SetTimeScale(1);
    gameObject()->SetActive(false);
}

void WeaponPanel::ContinueGame() {
    if (Character::ZombieCharacter* hero = Character::ZombieCharacter::Current()) {
        if (auto* movement = hero->MovementModule()) movement->SetRunSpeed(10);
        if (auto* animation = hero->AnimationModule())
            animation->SetAnimation(Character::CharacterAnimation::Run);
    }
    // Outside the hero check, so the camera is reset even when there is no hero.
    ResetCamera();
}

void WeaponPanel::ResetCamera() {
    Entities::FollowCamera* camera = Entities::FollowCamera::Instance();
    if (!camera) return;
    // Both the targets and the current values are set, so no difference between them is left to
    // close.
    camera->TargetOffset = Entities::FollowCamera::DefaultOffset;
    camera->SetOffset(Entities::FollowCamera::DefaultOffset);
    camera->TargetScale = 1;
    camera->SetScale(1);
    camera->SetEnabled(true);
}

}  // namespace UI
