/*
 * Sets the frame rate target once, as the object wakes, and only on a mobile platform.
 */
#include "Scripts/Player/FPSSetter.h"

#include "Engine/Core/Register.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Window.h"

namespace Player {

RR_REGISTER(FPSSetter, Engine::Behaviour) {}

void FPSSetter::Awake() {
    if (Engine::Input::IsMobilePlatform()) Engine::Window::SetTargetFrameRate(MobileFrameRate);
}

}  // namespace Player
