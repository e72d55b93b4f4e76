#pragma once
// Fires a fan of projectiles the way its object faces, driven by its own animation: Shoot() raises the
// animator's "Shoot" switch, the shooting clip calls Event_Shoot at the moment of each shot, and after
// `shootTimes` shots the switch drops again. Plant enemies that spit carry one.
//
// The facing is the object's z angle; a plant drawn facing left shoots left with shootAngleOffset 180.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Engine {
class Animator;
class AudioClip;
class Rigidbody2D;
}  // namespace Engine

namespace Features {

class Shooter : public Engine::Behaviour {
    RR_TYPE(Shooter)
public:
    Engine::Ref<Engine::GameObject> projectile;
    int shootCount = 1;          // projectiles per shot
    float shootAngle = 30;       // degrees between neighbours of a fan
    float shootAngleOffset = 0;  // turn of the whole fan against the facing
    bool shootOnAwake = false;
    int shootTimes = 1;       // shots per sequence
    Engine::Vec2 shootPoint;  // muzzle, in the shooter's turned frame
    Engine::AudioClip* shootSound = nullptr;
    float velocityToShoot = 0;  // share of the shooter's own velocity given to each projectile

    // The muzzle in the world.
    Engine::Vec2 ShootPoint() const;
    int CurrentShoot() const { return _currentShoot; }

    void Shoot();
    void Event_Shoot();
    // One fan, without the sequence's counting (what each Event_Shoot fires).
    void ShootFan();

    void Awake() override;

private:
    Engine::Ref<Engine::Animator> _animator;
    int _idShoot = 0;
    int _currentShoot = 0;
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
};

}  // namespace Features
