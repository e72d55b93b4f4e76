#pragma once
// Holds the camera's focus at a fixed height whatever the ground does, or lets it follow the ground again.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class CameraFocusLockTrigger : public TriggerBase {
    RR_TYPE(CameraFocusLockTrigger)
public:
    bool lockFocus = true;  // false removes the lock
    float focusLockY = 0;   // world y

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
