/*
 * Steers the mount by writing its height straight to the transform while the pointer is held, and
 * drives it forward separately through the rigidbody's velocity. Steering works only between
 * EnableControl and DisableControl, whereas StartMove and StopMove do not look at that flag.
 */
#include "Scripts/UI/RideController.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Utils/MoveUtil.h"

namespace UI {

RR_REGISTER(RideController, Engine::Behaviour) {
    RR_FIELD(baseline);
    RR_METHOD(StartMove);
    RR_METHOD(StopMove);
    RR_METHOD(EnableControl);
    RR_METHOD(DisableControl);
}

void RideController::StartMove() {
    if (auto* body = GetComponent<Engine::Rigidbody2D>()) body->SetVelocity({MoveSpeed, 0});
}

void RideController::StopMove() {
    if (auto* body = GetComponent<Engine::Rigidbody2D>()) body->SetVelocity({0, 0});
}

void RideController::Update() {
    if (!_controllable) return;
    if (!Engine::Input::GetMouseButtonDown(0) && !Engine::Input::GetMouseButton(0)) return;
    float pointerY = Engine::Input::ScreenToWorldPoint(Engine::Input::MousePosition()).y;
    Engine::Vec3 p = transform().Position();
    if (std::fabs(p.y - pointerY) <= MinDistance) return;
    // One frame moves at most Speed times the frame time: at 0.02 s that is 0.4 units. Clamping
    // comes after the step, so with baseline 0 a pointer at y 6 takes the mount no higher than
    // 3.8.
    float y = Utils::MoveUtil::MoveTowards(p.y, pointerY, Speed * Engine::Time::DeltaTime());
    y = std::clamp(y, baseline + MinY, baseline + MaxY);
    transform().SetPosition({p.x, y, 0});
}

}  // namespace UI
