/*
 * Places the camera each physics step from the hero's x and a smoothed ground height. FixedUpdate
 * first eases offset, zoom and _focusTargetY towards their targets and then builds the position
 * from them, so a newly set target takes effect gradually. StopFollowing freezes only x.
 */
#include "Scripts/Entities/FollowCamera.h"

#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Render/Camera.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/Rope.h"
#include "Scripts/Utils/MoveUtil.h"

namespace Entities {

RR_REGISTER(FollowCamera, Engine::Behaviour) {}

namespace {
constexpr float CameraZ = -10;
}

void FollowCamera::SetOffset(Engine::Vec2 offset) {
    _offsetX = offset.x;
    _offsetY = offset.y;
}

float FollowCamera::Scale() const {
    Engine::Camera* c = _camera.Get();
    // Zoom is the inverse of the view size: a size of 2.5 gives 5 / 2.5 = 2.
    return c && c->orthographicSize != 0 ? StandardCameraSize / c->orthographicSize : 1.f;
}

void FollowCamera::SetScale(float scale) {
    // A zero zoom would be an infinite view; keep the camera as it is.
    if (Engine::Camera* c = _camera.Get(); c && scale > 0) c->orthographicSize = StandardCameraSize / scale;
}

// The first match wins: the lock, the remembered land, the rope, then the hero's own height.
// Without a hero the current height is its own target, so the focus rests.
float FollowCamera::FocusTarget() const {
    if (FocusLockY) return *FocusLockY;
    Character::ZombieCharacter* hero = _character.Get();
    if (!hero) return _focusTargetY;
    Engine::Vec3 p = hero->transform().Position();
    if (Character::CharacterStateController* states = hero->States()) {
        if (Land* land = states->RecentlyStandLand.Get()) return land->GetBreakY(p.x);
        if (Rope* rope = states->RecentlyStandRope.Get()) return rope->transform().Position().y;
    }
    return p.y;
}

float FollowCamera::FocusSpeed() const {
    Character::ZombieCharacter* hero = _character.Get();
    Character::CharacterMovementController* movement = hero ? hero->MovementModule() : nullptr;
    float fall = movement ? std::fabs(movement->VelocityY()) : 0.f;
    // The focus keeps pace with a fast fall: at 30 units a second it moves at 30, at 5 still at
    // 20.
    return std::fmax(fall, DefaultFocusSpeed);
}

void FollowCamera::FocusImmediately() {
    _focusTargetY = FocusTarget();
}

void FollowCamera::StopFollowing() {
    if (_stopped) return;
    _stopped = true;
    // The camera's own x already includes the offset, so the picture does not jump.
    _stoppedX = transform().Position().x;
}

void FollowCamera::Awake() {
    _camera = GetComponent<Engine::Camera>();
    // Looked up only here, so the hero must exist by now; without one FixedUpdate never places the
    // camera.
    _character = Character::ZombieCharacter::Current();
    FocusImmediately();
}

void FollowCamera::FixedUpdate() {
    const float dt = Engine::Time::DeltaTime();
    Engine::Vec2 offset = Offset();
    if (offset != TargetOffset)
        SetOffset(Utils::MoveUtil::MoveTowards(offset, TargetOffset, OffsetSpeed * dt));
    float scale = Scale();
    if (scale != TargetScale) SetScale(Utils::MoveUtil::MoveTowards(scale, TargetScale, ScaleSpeed * dt));
    _focusTargetY = Utils::MoveUtil::MoveTowards(_focusTargetY, FocusTarget(), FocusSpeed() * dt);

    Character::ZombieCharacter* hero = _character.Get();
    if (!hero) return;
    // The offset is the hero's place relative to the centre: with -4, a hero at x 10 puts the
    // camera at 14.
    const float x = _stopped ? _stoppedX : hero->transform().Position().x - _offsetX;
    transform().SetPosition({x, _focusTargetY - _offsetY, CameraZ});
}

}  // namespace Entities
