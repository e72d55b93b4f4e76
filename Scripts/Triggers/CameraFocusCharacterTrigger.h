#pragma once
// Lets the camera follow the hero's own height instead of the ground it last stood on.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class CameraFocusCharacterTrigger : public TriggerBase {
    RR_TYPE(CameraFocusCharacterTrigger)
protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
