#pragma once
// Sends other characters of the scene away: each leaps off, light and fast, and is gone a second later.
// The hero that entered is not touched.
#include <vector>

#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class OtherCharacterJumpLeaveTrigger : public TriggerBase {
    RR_TYPE(OtherCharacterJumpLeaveTrigger)
public:
    static constexpr float LeaveGravityMultiply = 0.25f;
    static constexpr float LeaveRunSpeed = 15;
    static constexpr float LeaveTime = 1;

    std::vector<Engine::Ref<Character::ZombieCharacter>> otherCharacters;

    bool CheckData(std::string& field, std::string& problem) const override;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
