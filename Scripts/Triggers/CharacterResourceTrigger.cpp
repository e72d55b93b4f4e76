/*
 * Sets up to three resources in one firing, each behind its own flag; one whose flag is off is not
 * touched.
 */
#include "Scripts/Triggers/CharacterResourceTrigger.h"

#include <algorithm>

#include "Engine/Core/Register.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Triggers {

RR_REGISTER(CharacterResourceTrigger, TriggerBase) {
    RR_FIELD(changeHealth);
    RR_FIELD(health);
    RR_FIELD(changeMana);
    RR_FIELD(mana);
    RR_FIELD(minMana);
    RR_FIELD(changeRage);
    RR_FIELD(rage);
    RR_FIELD(useRatio);
}

void CharacterResourceTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    if (!character) return;
    // With a maximum of 200, a `health` of 0.5 sets 100 as a ratio, but 0.5 points without it.
    if (changeHealth) character->SetHealth(useRatio ? character->maxHealth * health : health);
    if (changeMana) {
        // This branch ignores `mana` and `useRatio`: with a `minMana` of 30, a hero at 10 gets 30
        // and one at 50 keeps 50.
        if (minMana > 0)
            character->SetMana(std::max(character->Mana(), minMana));
        else
            character->SetMana(useRatio ? character->maxMana * mana : mana);
    }
    if (changeRage) character->SetRage(rage);
}

}  // namespace Triggers
