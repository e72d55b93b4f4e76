#include "Scripts/Guide/PCGuideController.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Scripts/Player/GameButtons.h"
#include "Scripts/Player/GameSettings.h"

namespace Guide {

using Enumerations::GuideType;
using Player::GameSettings;

RR_REGISTER(PCGuideController, GuideController) {}

namespace {
// The pad's button for the same command: a pad player acts with it, not with the key.
bool PadButtonOf(GuideType type, Engine::VirtualButton& out) {
    namespace Buttons = Player::GameButtons;
    switch (type) {
        case GuideType::Dive:
            out = Buttons::Dive;
            return true;
        case GuideType::Jump:
            out = Buttons::Jump;
            return true;
        case GuideType::WeaponSkill:
            out = Buttons::WeaponSkill;
            return true;
        case GuideType::UltimateSkill:
            out = Buttons::UltimateSkill;
            return true;
        default:
            return false;
    }
}
}  // namespace

Engine::KeyCode PCGuideController::GetKey(GuideType type) {
    switch (type) {
        case GuideType::Dive:
            return GameSettings::KeyDive();
        case GuideType::Jump:
            return GameSettings::KeyJump();
        case GuideType::WeaponSkill:
            return GameSettings::KeyWeaponSkill();
        case GuideType::UltimateSkill:
            return GameSettings::KeyUltimateSkill();
        default:
            return Engine::KeyCode::None;
    }
}

void PCGuideController::OnStartGuide(GuideType type) {
    _keyToPress = GetKey(type);
    _type = type;
}

void PCGuideController::OnStopGuide() {
    _keyToPress = Engine::KeyCode::None;
}

void PCGuideController::Update() {
    if (_keyToPress == Engine::KeyCode::None) return;
    // A press behind the pause panel belongs to the panel: ending the guide then would set the game
    // running under it.
    if (Engine::Time::TimeScale() == 0) return;
    Engine::VirtualButton pad{};
    const bool pressed = PadButtonOf(_type, pad) ? Player::GameButtons::WentDown(_keyToPress, pad)
                                                 : Engine::Input::GetKeyDown(_keyToPress);
    if (pressed) StopGuide();
}

}  // namespace Guide
