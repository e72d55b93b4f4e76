#pragma once
// A background layer that moves with the follow camera by a per-axis share: parallax. moveScale 0 moves
// the layer with the camera, 1 leaves it where it started.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Entities {

class GroundLayer : public Engine::Behaviour {
    RR_TYPE(GroundLayer)
public:
    Engine::Vec2 moveScale;
    bool keepSize = false;  // keep the on-screen size when the camera zooms
    bool useWorldPosition = false;
    bool ignoreY = false;  // keep the start height

    void Start() override;
    void FixedUpdate() override;

private:
    Engine::Vec2 _initialPosition;
    Engine::Vec2 _initialScale;
};

}  // namespace Entities
