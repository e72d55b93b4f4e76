/*
 * Ties each taught ability to its two inputs: the key from GameSettings and a fixed virtual
 * button. CommandOf holds the mapping, and KeyOf is the same lookup with the button dropped. The
 * key is asked for at each call, so a caller that stores it does not follow a later rebinding.
 */
#include "Scripts/Player/GameButtons.h"

#include "Scripts/Player/GameSettings.h"

namespace Player::GameButtons {

namespace {

// Named before main runs, so every recording the game reads or writes uses the game's words.
const bool Named = [] {
    bool ok = Engine::SetVirtualButtonName(Jump, "Jump");
    // The call stands before ok so that it runs even if an earlier one failed; the other way
    // round, one failure would skip the remaining names.
    ok = Engine::SetVirtualButtonName(Dive, "Dive") && ok;
    ok = Engine::SetVirtualButtonName(WeaponSkill, "WeaponSkill") && ok;
    ok = Engine::SetVirtualButtonName(UltimateSkill, "UltimateSkill") && ok;
    return ok;
}();

}  // namespace

bool WentDown(Engine::KeyCode key, Engine::VirtualButton button) {
    return Engine::Input::GetKeyDown(key) || Engine::Input::GetButtonDown(button);
}

bool CommandOf(Enumerations::GuideType type, Engine::KeyCode& key, Engine::VirtualButton& button) {
    using Enumerations::GuideType;
    switch (type) {
        case GuideType::Dive:
            key = GameSettings::KeyDive();
            button = Dive;
            return true;
        case GuideType::Jump:
            key = GameSettings::KeyJump();
            button = Jump;
            return true;
        case GuideType::WeaponSkill:
            key = GameSettings::KeyWeaponSkill();
            button = WeaponSkill;
            return true;
        case GuideType::UltimateSkill:
            key = GameSettings::KeyUltimateSkill();
            button = UltimateSkill;
            return true;
        default:
            // Leaves button untouched, so a caller must test the result before using it.
            key = Engine::KeyCode::None;
            return false;
    }
}

Engine::KeyCode KeyOf(Enumerations::GuideType type) {
    Engine::KeyCode key = Engine::KeyCode::None;
    Engine::VirtualButton button{};
    CommandOf(type, key, button);
    return key;
}

}  // namespace Player::GameButtons
