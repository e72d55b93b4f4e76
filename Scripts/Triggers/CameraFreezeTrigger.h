#pragma once
// Stops the camera where it is (the hero runs on out of view), or lets it follow again.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class CameraFreezeTrigger : public TriggerBase {
    RR_TYPE(CameraFreezeTrigger)
public:
    bool freeze = true;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
