#include "Scripts/Triggers/CameraOffsetTrigger.h"

#include <cmath>

#include "Engine/Core/Register.h"

namespace Triggers {

RR_REGISTER(CameraOffsetTrigger, TriggerBase) {
    RR_FIELD(offsetToDefault);
    RR_FIELD(offset);
    RR_FIELD(offsetImmediately);
    RR_FIELD(time);
}

bool CameraOffsetTrigger::CheckData(std::string& field, std::string& problem) const {
    // The speed is the distance over the time, also for an immediate move: 0 would leave the camera
    // with a speed that is not a number.
    if (time > 0) return true;
    field = "time";
    problem = "must be above 0 (seconds the camera takes to arrive)";
    return false;
}

void CameraOffsetTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    Entities::FollowCamera* camera = Entities::FollowCamera::Instance();
    if (!camera) return;
    camera->TargetOffset = offsetToDefault ? Entities::FollowCamera::DefaultOffset : offset;
    camera->OffsetSpeed = std::sqrt((camera->Offset() - camera->TargetOffset).SqrMagnitude()) / time;
    if (offsetImmediately) camera->SetOffset(camera->TargetOffset);
}

}  // namespace Triggers
