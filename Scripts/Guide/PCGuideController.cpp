#include "Scripts/Guide/PCGuideController.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Scripts/Player/GameButtons.h"

namespace Guide {

using Enumerations::GuideType;

RR_REGISTER(PCGuideController, GuideController) {}

void PCGuideController::OnStartGuide(GuideType type) {
    _keyToPress = Player::GameButtons::KeyOf(type);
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
    Engine::KeyCode key = Engine::KeyCode::None;
    Engine::VirtualButton pad{};
    const bool pressed = Player::GameButtons::CommandOf(_type, key, pad)
                             ? Player::GameButtons::WentDown(_keyToPress, pad)
                             : Engine::Input::GetKeyDown(_keyToPress);
    if (pressed) StopGuide();
}

}  // namespace Guide
