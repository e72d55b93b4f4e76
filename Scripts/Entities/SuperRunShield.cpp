#include "Scripts/Entities/SuperRunShield.h"

#include "Engine/Core/Register.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/FollowCamera.h"

namespace Entities {

RR_REGISTER(SuperRunShield, Engine::Behaviour) {}

namespace {
// The hero and the camera while they are still in the scene; at unload they may be going already.
Character::ZombieCharacter* LiveHero() {
    auto* hero = Character::ZombieCharacter::Current();
    return hero && !hero->IsDestroying() ? hero : nullptr;
}
FollowCamera* LiveCamera() {
    auto* camera = FollowCamera::Instance();
    return camera && !camera->IsDestroying() ? camera : nullptr;
}
}  // namespace

void SuperRunShield::Start() {
    auto* hero = LiveHero();
    if (!hero) return;
    _started = true;
    if (auto* movement = hero->MovementModule()) {
        _initialRunSpeed = movement->RunSpeed();
        movement->SetRunSpeed(SuperRunSpeed);
    }
    hero->HoldHealthLock();
    if (auto* camera = LiveCamera()) {
        camera->TargetOffset = FollowCamera::DefaultOffset + Engine::Vec2{CameraLead, 0};
        camera->OffsetSpeed = StartOffsetSpeed;
    }
}

void SuperRunShield::OnDestroy() {
    // A run that never began has no speed to give back.
    if (!_started) return;
    auto* hero = LiveHero();
    auto* camera = LiveCamera();
    if (!hero || !camera) return;
    if (auto* movement = hero->MovementModule()) movement->SetRunSpeed(_initialRunSpeed);
    hero->ReleaseHealthLock();
    camera->TargetOffset = FollowCamera::DefaultOffset;
    camera->OffsetSpeed = EndOffsetSpeed;
}

}  // namespace Entities
