/*
 * Gives the camera a target scale and the speed that covers the distance in `time` seconds,
 * measured from the scale it has at the firing.
 */
#include "Scripts/Triggers/CameraScaleTrigger.h"

#include <cmath>

#include "Engine/Core/Register.h"
#include "Scripts/Entities/FollowCamera.h"

namespace Triggers {

RR_REGISTER(CameraScaleTrigger, TriggerBase) {
    RR_FIELD(scale);
    RR_FIELD(scaleImmediately);
    RR_FIELD(time);
}

bool CameraScaleTrigger::CheckData(std::string& field, std::string& problem) const {
    // Written as a negated comparison so that a NaN is refused too.
    if (!(scale > 0)) {
        field = "scale";
        problem = "must be above 0 (the view's height is 10 units divided by it)";
        return false;
    }
    if (time > 0) return true;
    field = "time";
    problem = "must be above 0 (seconds the zoom takes)";
    return false;
}

void CameraScaleTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    Entities::FollowCamera* camera = Entities::FollowCamera::Instance();
    if (!camera) return;
    camera->TargetScale = scale;
    // From scale 1 to 2 in 4 seconds the speed is |1 - 2| / 4 = 0.25 per second. It is taken
    // before an immediate move changes the current scale.
    camera->ScaleSpeed = std::fabs(camera->Scale() - scale) / time;
    if (scaleImmediately) camera->SetScale(scale);
}

}  // namespace Triggers
