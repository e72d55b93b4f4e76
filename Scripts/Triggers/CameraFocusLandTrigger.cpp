/*
 * Overwrites the hero's record of what it last stood on with a land or rope from the stage data,
 * then makes the camera focus.
 */
#include "Scripts/Triggers/CameraFocusLandTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/FollowCamera.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/Rope.h"

namespace Triggers {

RR_REGISTER(CameraFocusLandTrigger, TriggerBase) {
    RR_FIELD(targetLand);
    RR_FIELD(targetRope);
}

void CameraFocusLandTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    if (auto* states = character ? character->States() : nullptr) {
        // With neither set, the record stays as it is and only the camera call below takes effect.
        if (targetLand)
            states->RecentlyStandLand = targetLand;
        else if (targetRope)
            states->RecentlyStandRope = targetRope;
    }
    // Comes after the record is changed, so the camera focuses with the new one in place.
    if (Entities::FollowCamera* camera = Entities::FollowCamera::Instance()) camera->FocusImmediately();
}

}  // namespace Triggers
