#pragma once
// The stage camera: keeps the hero a fixed distance from the screen centre and follows the height of the
// ground the hero last stood on rather than the hero's own. Offset, zoom and focus height ease towards
// their targets each physics step; the horizontal position follows the hero exactly.
#include <optional>

#include "Engine/Core/Math.h"
#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class Camera;
}
namespace Character {
class ZombieCharacter;
}

namespace Entities {

class FollowCamera : public Utils::SingleBehaviour<FollowCamera> {
    RR_TYPE(FollowCamera)
public:
    // The hero 4 units left of the centre and the focus height 2.3 below it.
    static inline const Engine::Vec2 DefaultOffset{-4, -2.3f};
    static constexpr float DefaultOffsetSpeed = 5;
    static constexpr float DefaultScaleSpeed = 1;
    static constexpr float StandardCameraSize = 5;
    static constexpr float DefaultFocusSpeed = 20;

    Engine::Vec2 TargetOffset = DefaultOffset;
    float OffsetSpeed = DefaultOffsetSpeed;
    float ScaleSpeed = DefaultScaleSpeed;
    float TargetScale = 1;
    std::optional<float> FocusLockY;  // a fixed focus height instead of the ground

    Engine::Vec2 Offset() const { return {_offsetX, _offsetY}; }
    void SetOffset(Engine::Vec2 offset);
    // 1 shows 10 units of height; 2 zooms in to 5.
    float Scale() const;
    void SetScale(float scale);
    void FocusImmediately();
    // The height the camera follows now (it sits the offset's y above it).
    float FocusY() const { return _focusTargetY; }
    // The end of a won stage: the camera stays where it is sideways, so the hero runs out of the picture,
    // but its height still settles on the ground the hero lands on, so a win in mid-air is not framed
    // in mid-air.
    void StopFollowing();
    bool FollowsHero() const { return !_stopped; }

    void Awake() override;
    void FixedUpdate() override;

private:
    float FocusTarget() const;
    float FocusSpeed() const;

    float _offsetX = DefaultOffset.x;
    float _offsetY = DefaultOffset.y;
    float _focusTargetY = 0;
    bool _stopped = false;
    float _stoppedX = 0;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Character::ZombieCharacter> _character;
};

}  // namespace Entities
