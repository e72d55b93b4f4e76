#pragma once
// The hero's ultimate-skill module. A cast copies the record and runs the copy: OnUpdate every frame
// while rage drains by its ragePerSecond, OnFinish when rage reaches 0. The hero then stays casting for
// the record's lock time, earning no rage; presses in that time still reach the finished copy's
// OnRecast, so the copy is kept (finished, no longer updated) until the next cast.
#include <memory>

#include "Scripts/Character/CharacterBehaviour.h"

namespace Skills {
class UltimateSkillBase;
}

namespace Character {

class CharacterUltimateSkillController : public CharacterBehaviour {
    RR_TYPE(CharacterUltimateSkillController)
public:
    CharacterUltimateSkillController();
    ~CharacterUltimateSkillController() override;

    Skills::UltimateSkillBase* skill = nullptr;

    // From the start of a cast until the lock time after its end has passed.
    bool IsCasting() const { return _isCasting; }
    bool HasSkill() const { return skill != nullptr; }
    // The running copy; none before the first cast and once it has finished.
    Skills::UltimateSkillBase* CastingSkill() const { return _finished ? nullptr : _castingSkill.get(); }
    // Another record from now on (a stage can hand the hero another ultimate): the next cast copies it,
    // and the rage bar takes its pictures at once. A cast already running goes on with its own copy.
    void SetSkill(Skills::UltimateSkillBase* record);
    void CastUltimateSkill();
    void RecastUltimateSkill();
    void SetNotCasting() { _isCasting = false; }

    void Awake() override;
    void Update() override;

protected:
    bool _isCasting = false;

private:
    std::unique_ptr<Skills::UltimateSkillBase> _castingSkill;
    bool _finished = true;
};

}  // namespace Character
