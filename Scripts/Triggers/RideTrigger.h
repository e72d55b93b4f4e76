#pragma once
// Puts the hero on a mount or takes it off. Mounted, the hero sits on the ride point and goes where the
// mount goes: its movement module is off, its body kinematic and its health locked, until a dismounting
// trigger gives it back its legs at the usual run speed.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class RideTrigger : public TriggerBase {
    RR_TYPE(RideTrigger)
public:
    static constexpr float RunSpeedAfterRide = 10;

    bool ride = true;                           // false: dismount
    Engine::Ref<Engine::GameObject> ridePoint;  // where the hero sits; needed to mount

    bool CheckData(std::string& field, std::string& problem) const override;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;

private:
    void StartRide(Character::ZombieCharacter* character);
    void StopRide(Character::ZombieCharacter* character);
};

}  // namespace Triggers
