#pragma once
// Zooms the camera to `scale` (1 shows 10 units of height, 2 shows 5) over `time` seconds, or at once.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class CameraScaleTrigger : public TriggerBase {
    RR_TYPE(CameraScaleTrigger)
public:
    float scale = 1;  // above 0
    bool scaleImmediately = false;
    float time = 1;  // seconds; above 0

    bool CheckData(std::string& field, std::string& problem) const override;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
