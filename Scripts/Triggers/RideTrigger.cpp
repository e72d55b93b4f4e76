/*
 * Fixes the hero to a point of a mount or sets it free, depending on `ride`. Mounting changes the
 * hero's parent, movement, health lock and body type, and StopRide reverses these, so a change to
 * one side needs its counterpart in the other. A full ride takes two triggers, one with `ride`
 * true and a later one with it false.
 */
#include "Scripts/Triggers/RideTrigger.h"

#include "Engine/Core/Register.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Triggers/TriggerDataCheck.h"

namespace Triggers {

RR_REGISTER(RideTrigger, TriggerBase) {
    RR_FIELD(ride);
    RR_FIELD(ridePoint);
}

bool RideTrigger::CheckData(std::string& field, std::string& problem) const {
    // Getting off needs no point, so `ridePoint` is checked only for mounting.
    return !ride ||
           CheckSet(ridePoint, "ridePoint", "the point on the mount where the hero sits", field, problem);
}

void RideTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    if (!character) return;
    if (ride)
        StartRide(character);
    else
        StopRide(character);
}

void RideTrigger::StartRide(Character::ZombieCharacter* character) {
    Engine::GameObject* point = ridePoint.Get();
    // Leaves before anything is changed, so the hero is not left half mounted.
    if (!point) return;
    Engine::Transform& hero = character->transform();
    hero.SetParent(&point->transform());
    // Zero in the parent's space puts the hero exactly on the point, and as its child it then
    // moves along with the mount.
    hero.SetLocalPosition({0, 0, 0});
    if (auto* animation = character->AnimationModule())
        animation->SetAnimation(Character::CharacterAnimation::Ride);
    if (auto* movement = character->MovementModule()) {
        // Speed and velocity are cleared before the controller is switched off, so no earlier
        // motion is left in it for the end of the ride.
        movement->SetRunSpeed(0);
        movement->SetVelocity({0, 0});
        movement->SetEnabled(false);
    }
    character->SetLockHealth(true);
    // Gravity and forces do not move a kinematic body, so physics cannot pull the hero off the
    // mount.
    if (auto* body = character->GetComponent<Engine::Rigidbody2D>())
        body->SetBodyType(Engine::RigidbodyType2D::Kinematic);
}

void RideTrigger::StopRide(Character::ZombieCharacter* character) {
    character->transform().SetParent(nullptr, true);
    auto* movement = character->MovementModule();
    if (movement) movement->SetEnabled(true);
    if (auto* animation = character->AnimationModule())
        animation->SetAnimation(Character::CharacterAnimation::Balance);
    // StartRide set the speed to 0 and did not store the old one, so the hero goes on at a fixed
    // speed.
    if (movement) movement->SetRunSpeed(RunSpeedAfterRide);
    character->SetLockHealth(false);
    if (auto* body = character->GetComponent<Engine::Rigidbody2D>())
        body->SetBodyType(Engine::RigidbodyType2D::Dynamic);
}

}  // namespace Triggers
