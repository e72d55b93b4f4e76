/*
 * Shifts and scales a layer to suit the follow camera. Each physics step starts again from the
 * position and scale that Start recorded, so no error builds up.
 */
#include "Scripts/Entities/GroundLayer.h"

#include "Engine/Core/Register.h"
#include "Scripts/Entities/FollowCamera.h"

namespace Entities {

RR_REGISTER(GroundLayer, Engine::Behaviour) {
    RR_FIELD(moveScale);
    RR_FIELD(keepSize);
    RR_FIELD(useWorldPosition);
    RR_FIELD(ignoreY);
}

void GroundLayer::Start() {
    Engine::Transform& t = transform();
    _initialPosition = (useWorldPosition ? t.Position() : t.LocalPosition()).XY();
    _initialScale = t.LocalScale().XY();
}

void GroundLayer::FixedUpdate() {
    FollowCamera* camera = FollowCamera::Instance();
    if (!camera) return;
    Engine::Vec3 c = camera->transform().Position();
    // With a share of 0.25, a start at 8 and the camera at 20, x is 15 + 2 = 17; the camera moving
    // 4 further moves the layer 3.
    float x = c.x * (1 - moveScale.x) + moveScale.x * _initialPosition.x;
    float y = ignoreY ? _initialPosition.y : c.y * (1 - moveScale.y) + moveScale.y * _initialPosition.y;
    // A layer that moves at all keeps to the ground line the camera looks at, not to the screen centre.
    if (moveScale.x != 0 || moveScale.y != 0) y += FollowCamera::DefaultOffset.y;

    Engine::Transform& t = transform();
    if (useWorldPosition)
        t.SetPosition({x, y, t.Position().z});
    else
        t.SetLocalPosition({x, y, t.LocalPosition().z});

    if (keepSize) {
        float s = camera->Scale();
        // At zoom 2 everything looks twice as large, so half the initial scale keeps the size.
        if (s > 0) t.SetLocalScale({_initialScale.x / s, _initialScale.y / s, t.LocalScale().z});
    }
}

}  // namespace Entities
