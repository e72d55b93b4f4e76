/*
 * Sets or clears the focus height held by the camera instance, and does nothing when there is
 * none.
 */
#include "Scripts/Triggers/CameraFocusLockTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Entities/FollowCamera.h"

namespace Triggers {

RR_REGISTER(CameraFocusLockTrigger, TriggerBase) {
    RR_FIELD(lockFocus);
    RR_FIELD(focusLockY);
}

void CameraFocusLockTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    Entities::FollowCamera* camera = Entities::FollowCamera::Instance();
    if (!camera) return;
    // No lock is an empty FocusLockY, not a 0, so a `focusLockY` of 0 holds the focus at world y
    // 0.
    if (lockFocus)
        camera->FocusLockY = focusLockY;
    else
        camera->FocusLockY.reset();
}

}  // namespace Triggers
