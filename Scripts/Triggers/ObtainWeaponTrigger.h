#pragma once
// The hero finds its weapon: the weapon panel tells the player, with the game stopped until it is closed;
// the hero gets the mana for a first shot, its weapon skill unlocked and the weapon in its hands.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class ObtainWeaponTrigger : public TriggerBase {
    RR_TYPE(ObtainWeaponTrigger)
public:
    static constexpr float ObtainMana = 29;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
