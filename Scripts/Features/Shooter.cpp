/*
 * Fires fans of projectiles in step with an animation. Shoot resets the count and raises the
 * animator's "Shoot" flag but creates nothing itself; each Event_Shoot call fires one fan, plays
 * the sound and lowers the flag when the count reaches shootTimes.
 */
#include "Scripts/Features/Shooter.h"

#include <cmath>

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Features/CollisionDamage.h"
#include "Scripts/Features/MoveController.h"

namespace Features {

RR_REGISTER(Shooter, Engine::Behaviour) {
    RR_FIELD(projectile);
    RR_FIELD(shootCount);
    RR_FIELD(shootAngle);
    RR_FIELD(shootAngleOffset);
    RR_FIELD(shootOnAwake);
    RR_FIELD(shootTimes);
    RR_FIELD(shootPoint);
    RR_FIELD(shootSound);
    RR_FIELD(velocityToShoot);
    RR_METHOD(Shoot);
    RR_METHOD(Event_Shoot);
}

void Shooter::Awake() {
    _animator = GetComponent<Engine::Animator>();
    if (_animator.Get()) _idShoot = Engine::Animator::StringToHash("Shoot");
    // Comes after the animator and the hash are set, since Shoot uses both.
    if (shootOnAwake) Shoot();
    if (velocityToShoot != 0) _rigidbody = GetComponent<Engine::Rigidbody2D>();
}

Engine::Vec2 Shooter::ShootPoint() const {
    // The muzzle turns with the object: a shootPoint of (1, 0) at 90 degrees lies one unit above
    // it.
    return transform().Position().XY() + MoveController::Rotate(shootPoint, transform().Rotation());
}

void Shooter::Shoot() {
    _currentShoot = 0;
    if (Engine::Animator* animator = _animator.Get()) animator->SetBool(_idShoot, true);
}

void Shooter::Event_Shoot() {
    // A plant destroyed with a fall keeps animating while it falls; it shoots no more.
    if (auto* source = GetComponent<CollisionDamage>(); source && source->Destroyed()) return;
    ShootFan();
    if (shootSound)
        if (auto* audio = Core::AudioManager::Instance())
            audio->PlaySound(shootSound, transform().Position(), 1, false, 0);
    ++_currentShoot;
    // The count is at least 1 here, so a shootTimes of 0 does not match and the flag stays up.
    if (_currentShoot == shootTimes)
        if (Engine::Animator* animator = _animator.Get()) animator->SetBool(_idShoot, false);
}

void Shooter::ShootFan() {
    Engine::GameObject* tpl = projectile.Get();
    if (shootCount <= 0 || !tpl) return;
    Engine::World* world = gameObject()->world();
    const float facing = transform().Rotation();
    const Engine::Vec2 muzzle = ShootPoint();
    const float templateAngle = tpl->transform().LocalEulerAngles().z;
    Engine::Rigidbody2D* ownBody = _rigidbody.Get();
    // Centres the fan on the facing angle plus the offset: 3 shots 15 degrees apart leave at -15,
    // 0 and 15, and 2 shots at -7.5 and 7.5.
    float angle = shootAngleOffset + facing - shootAngle * static_cast<float>(shootCount - 1) / 2;
    for (int i = 0; i < shootCount; ++i, angle += shootAngle) {
        Engine::GameObject* shot = world->Instantiate(*tpl, Engine::Vec3(muzzle, 0), templateAngle);
        auto* mover = shot->GetComponent<MoveController>();
        if (!mover) continue;
        const float r = angle * Engine::Mathf::Deg2Rad;
        mover->SetDirection({std::cos(r), std::sin(r)});
        // Must follow SetDirection, which overwrites the whole velocity and would discard the
        // shooter's share.
        if (velocityToShoot != 0 && ownBody)
            mover->SetVelocity(mover->Velocity() + ownBody->Velocity() * velocityToShoot);
    }
}

}  // namespace Features
