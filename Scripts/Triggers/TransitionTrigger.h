#pragma once
// Shows a caption (a chapter, a place) on the transition screen, which stops the game while it shows.
#include <string>

#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class TransitionTrigger : public TriggerBase {
    RR_TYPE(TransitionTrigger)
public:
    static constexpr float ShowTime = 2;  // seconds; the screen adds one of its own

    std::string text;
    bool useBlackMask = false;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
