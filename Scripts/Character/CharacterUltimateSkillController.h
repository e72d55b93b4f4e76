#pragma once
// The hero's ultimate-skill module: the slot through which the input module starts and recasts the
// ultimate skill. The skill records come with the skill framework; until one is set nothing starts.
#include "Scripts/Character/CharacterBehaviour.h"

namespace Character {

class CharacterUltimateSkillController : public CharacterBehaviour {
    RR_TYPE(CharacterUltimateSkillController)
public:
    // From the start of a cast until the lock time after its end has passed.
    bool IsCasting() const { return _isCasting; }
    virtual bool HasSkill() const { return false; }
    virtual void CastUltimateSkill() {}
    virtual void RecastUltimateSkill() {}
    void SetNotCasting() { _isCasting = false; }

protected:
    bool _isCasting = false;
};

}  // namespace Character
