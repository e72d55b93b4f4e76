#pragma once
// The hero's weapon-skill module: the slot through which the input module asks for the weapon skill.
// The skill records it casts come with the skill framework; until a record is set nothing is cast.
#include "Scripts/Character/CharacterBehaviour.h"

namespace Character {

class CharacterWeaponSkillController : public CharacterBehaviour {
    RR_TYPE(CharacterWeaponSkillController)
public:
    // Whether a skill is set that could be cast.
    virtual bool HasSkill() const { return false; }
    // Seconds of cooldown left.
    virtual float CoolingTime() const { return 0; }
    virtual float ManaCost() const { return 0; }
    virtual void CastWeaponSkill() {}
};

}  // namespace Character
