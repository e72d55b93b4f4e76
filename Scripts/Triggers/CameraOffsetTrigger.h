#pragma once
// Moves the hero's place on the screen: the camera's offset eases to `offset` (or back to the usual one)
// at the speed that arrives in `time` seconds, or jumps there at once.
#include "Engine/Core/Math.h"
#include "Scripts/Entities/FollowCamera.h"
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class CameraOffsetTrigger : public TriggerBase {
    RR_TYPE(CameraOffsetTrigger)
public:
    bool offsetToDefault = false;
    Engine::Vec2 offset = Entities::FollowCamera::DefaultOffset;
    bool offsetImmediately = false;
    float time = 1;  // seconds; above 0

    bool CheckData(std::string& field, std::string& problem) const override;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
