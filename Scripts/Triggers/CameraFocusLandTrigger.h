#pragma once
// Points the camera's focus height at a land (or a rope) the hero has not reached yet, at once: before a
// drop, so the view shows where the hero will come down.
#include "Scripts/Triggers/TriggerBase.h"

namespace Entities {
class Land;
class Rope;
}  // namespace Entities

namespace Triggers {

class CameraFocusLandTrigger : public TriggerBase {
    RR_TYPE(CameraFocusLandTrigger)
public:
    Engine::Ref<Entities::Land> targetLand;
    Engine::Ref<Entities::Rope> targetRope;  // used when no land is set

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
