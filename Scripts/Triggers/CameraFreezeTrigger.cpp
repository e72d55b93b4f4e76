/*
 * Freezes by disabling the camera component itself, hence the inverted flag: `freeze` true passes
 * false to SetEnabled.
 */
#include "Scripts/Triggers/CameraFreezeTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Entities/FollowCamera.h"

namespace Triggers {

RR_REGISTER(CameraFreezeTrigger, TriggerBase) {
    RR_FIELD(freeze);
}

void CameraFreezeTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    if (Entities::FollowCamera* camera = Entities::FollowCamera::Instance()) camera->SetEnabled(!freeze);
}

}  // namespace Triggers
