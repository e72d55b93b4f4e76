#include "Scripts/Player/GameButtons.h"

namespace Player::GameButtons {

namespace {

// Named before main runs, so every recording the game reads or writes uses the game's words.
const bool Named = [] {
    bool ok = Engine::SetVirtualButtonName(Jump, "Jump");
    ok = Engine::SetVirtualButtonName(Dive, "Dive") && ok;
    ok = Engine::SetVirtualButtonName(WeaponSkill, "WeaponSkill") && ok;
    ok = Engine::SetVirtualButtonName(UltimateSkill, "UltimateSkill") && ok;
    return ok;
}();

}  // namespace

bool WentDown(Engine::KeyCode key, Engine::VirtualButton button) {
    return Engine::Input::GetKeyDown(key) || Engine::Input::GetButtonDown(button);
}

}  // namespace Player::GameButtons
