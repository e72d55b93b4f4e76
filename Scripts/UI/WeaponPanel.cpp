#include "Scripts/UI/WeaponPanel.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/CharacterAnimation.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/FollowCamera.h"

namespace UI {

RR_REGISTER(WeaponPanel, Engine::Behaviour) {
    RR_METHOD(OnClick_Continue);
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
    ResetCamera();
}

void WeaponPanel::ResetCamera() {
    Entities::FollowCamera* camera = Entities::FollowCamera::Instance();
    if (!camera) return;
    camera->TargetOffset = Entities::FollowCamera::DefaultOffset;
    camera->SetOffset(Entities::FollowCamera::DefaultOffset);
    camera->TargetScale = 1;
    camera->SetScale(1);
    camera->SetEnabled(true);
}

}  // namespace UI
