#pragma once
// The hero's input module: turns the four commands into actions by where the hero is (land, rope, air).
// On the desktop the bound keys (and a pad's buttons) drive it each frame; on phones the on-screen buttons
// call the commands. Each command can be locked; the key path and the on-screen buttons check the locks.
#include "Scripts/Character/CharacterBehaviour.h"

namespace Character {

class CharacterInputController : public CharacterBehaviour {
    RR_TYPE(CharacterInputController)
public:
    bool DiveLocked = false;
    bool JumpLocked = false;
    bool WeaponSkillLocked = false;
    bool UltimateSkillLocked = false;  // also keeps rage from being earned

    // Active, alive and not in the lock time of a bounce.
    bool Controllable() const;
    bool ShowDownIcon();
    bool ShowUpIcon();

    void CommandJump();
    void CommandDive();
    void CommandWeaponSkill();
    void CommandUltimateSkill();
    void LockAllAbilities();
    void UnlockAllAbilities();

    void Update() override;
};

}  // namespace Character
