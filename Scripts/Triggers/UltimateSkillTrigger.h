#pragma once
// Hands the hero another ultimate skill: its next cast is this record, and the rage bar shows its pictures.
#include "Scripts/Triggers/TriggerBase.h"

namespace Skills {
class UltimateSkillBase;
}

namespace Triggers {

class UltimateSkillTrigger : public TriggerBase {
    RR_TYPE(UltimateSkillTrigger)
public:
    Skills::UltimateSkillBase* skill = nullptr;

    bool CheckData(std::string& field, std::string& problem) const override;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
