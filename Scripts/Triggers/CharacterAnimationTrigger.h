#pragma once
// Sets the hero's move (and so plays its animation), for a roll, a balance or a pose the course asks for.
#include "Scripts/Character/CharacterAnimation.h"
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class CharacterAnimationTrigger : public TriggerBase {
    RR_TYPE(CharacterAnimationTrigger)
public:
    Character::CharacterAnimation animation = Character::CharacterAnimation::Roll;
    bool refreshSpeed = false;  // play it at normal speed, whatever the run speed made of it

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
