#pragma once
// The hero's movement module: the hero runs by itself along the slope of its land, horizontally on a rope,
// and falls under a fixed gravity with a terminal speed in the air. All of the hero's gravity is applied
// here, per physics step; the body has none of its own. Contacts decide landing on lands and dropping
// onto ropes.
#include "Engine/Core/Math.h"
#include "Scripts/Character/CharacterBehaviour.h"

namespace Engine {
struct Collision2D;
}

namespace Entities {
class Land;
class Rope;
}  // namespace Entities

namespace Character {

class CharacterMovementController : public CharacterBehaviour {
    RR_TYPE(CharacterMovementController)
public:
    static constexpr float LandConnectThreshold = 0.1f;
    static constexpr float AlmostZeroNumber = 0.01f;

    float GravityMultiply = 1;   // on gravity while airborne
    bool RunReverse = false;     // runs to the left
    float VelocityLockTime = 0;  // seconds during which this module leaves the velocity alone
    // The x of the last bounce; while not 0 the airborne x velocity is eased back to it.
    float VelocityXBeforeBounce = 0;
    float RemainingDiveTime = 0;

    float RunSpeed() const { return _runSpeed; }
    // Negative speeds store 0; the hero's x velocity and the run animation follow at once.
    void SetRunSpeed(float value);
    float RunSpeedWithDirection() const { return RunReverse ? -_runSpeed : _runSpeed; }

    Engine::Vec2 Velocity() const;
    void SetVelocity(Engine::Vec2 v);
    float VelocityX() const { return Velocity().x; }
    float VelocityY() const { return Velocity().y; }
    void SetVelocityX(float x);
    void SetVelocityY(float y);
    // Position now minus at the start of this physics step: during contact handling, the step's movement.
    Engine::Vec2 MoveRelativeToLastFrame() const;

    void OnDropToLand(Entities::Land* land);
    void OnDropToRope(Entities::Rope* rope);

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    void OnCollisionExit2D(const Engine::Collision2D& collision) override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;

private:
    float RunDirectionMultiply() const { return RunReverse ? -1.f : 1.f; }
    float GetDiveSpeedScale() const;
    Engine::Vec2 GetOnLandVelocity() const;
    bool IsAlive() const;

    float _runSpeed = 10;
    Engine::Vec3 _positionLastFrame;
};

}  // namespace Character
