/*
 * Stores the offset from the main camera in Start and adds it to the camera's position on every
 * fixed step, so only the camera's movement is followed.
 */
#include "Scripts/Features/KeepScreenPosition.h"

#include "Engine/Core/Register.h"
#include "Engine/Render/Camera.h"

namespace Features {

RR_REGISTER(KeepScreenPosition, Engine::Behaviour) {}

void KeepScreenPosition::Start() {
    if (Engine::Camera* camera = Engine::Camera::Main())
        _offsetToCamera = transform().Position() - camera->transform().Position();
}

void KeepScreenPosition::FixedUpdate() {
    if (Engine::Camera* camera = Engine::Camera::Main())
        transform().SetPosition(camera->transform().Position() + _offsetToCamera);
}

}  // namespace Features
