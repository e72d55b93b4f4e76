#pragma once
// The hero's weapon-skill module: casts the weapon skill and charges its mana. On its first frame it
// swaps the shared record for its own copy, so the cooldown belongs to this hero. Whether a command may
// cast (cooldown passed, mana enough) is the input module's decision.
#include <memory>
#include <vector>

#include "Scripts/Character/CharacterBehaviour.h"

namespace Skills {
class SkillBase;
}

namespace Character {

class CharacterWeaponSkillController : public CharacterBehaviour {
    RR_TYPE(CharacterWeaponSkillController)
public:
    CharacterWeaponSkillController();
    ~CharacterWeaponSkillController() override;

    Skills::SkillBase* weaponSkill = nullptr;

    bool HasSkill() const { return weaponSkill != nullptr; }
    // Seconds of cooldown left.
    float CoolingTime() const;
    float ManaCost() const;
    // Casts with the hero as caster and no delay, plays the cast animation and takes the mana.
    void CastWeaponSkill();
    // Gives the hero another weapon (the weapon panel's choice); the module casts its own copy.
    void SetWeaponSkill(Skills::SkillBase* record);

    void Start() override;

private:
    std::unique_ptr<Skills::SkillBase> _copy;
    std::vector<std::unique_ptr<Skills::SkillBase>> _retired;  // earlier copies, until the hero goes
};

}  // namespace Character
