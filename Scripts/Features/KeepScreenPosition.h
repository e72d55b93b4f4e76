#pragma once
// Holds its object where it stood on the screen on its first frame, whatever the camera does.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Features {

class KeepScreenPosition : public Engine::Behaviour {
    RR_TYPE(KeepScreenPosition)
public:
    void Start() override;
    void FixedUpdate() override;

private:
    Engine::Vec3 _offsetToCamera;
};

}  // namespace Features
