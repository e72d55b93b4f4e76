/*
 * Scales a ball up from nothing while pinning it to the hero's x, then moves it forward under its
 * own control. The height and radius read in Awake drive the pinned phase, so the object has to be
 * created at ground level.
 */
#include "Scripts/Skills/Meatball.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Utils/MoveUtil.h"

namespace Skills {

RR_REGISTER(Meatball, Engine::Behaviour) {}

void Meatball::Awake() {
    _baseY = transform().Position().y;
    if (auto* circle = GetComponent<Engine::CircleCollider2D>()) _radius = circle->Radius();
    transform().SetLocalScale({0, 0, 0});
    gameObject()->world()->Destroy(gameObject(), Lifetime);
}

void Meatball::FixedUpdate() {
    const float dt = Engine::Time::DeltaTime();
    _size = Utils::MoveUtil::MoveTowards(_size, 1, dt / GrowTime);
    transform().SetLocalScale({_size, _size, _size});
    _life += dt;
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    if (!hero) return;
    // Pinned for 1.25 + 1 = 2.25 seconds, which leaves 2.75 of the 5 seconds for rolling.
    if (_life < GrowTime + LaunchDelay) {
        // Sits on the ground just ahead of the hero and keeps touching it as it grows.
        const float r = _radius * _size;
        // Raising the centre by the current radius keeps the underside at _baseY: radius 0.5 at
        // size 0.4 gives 0.2.
        transform().SetPosition({hero->transform().Position().x + r, _baseY + r, 0});
        return;
    }
    Character::CharacterMovementController* movement = hero->MovementModule();
    // Without a movement module the ball rolls at MoveSpeed alone.
    const float runSpeed = movement ? movement->RunSpeed() : 0;
    Engine::Vec3 p = transform().Position();
    p.x += (runSpeed + MoveSpeed) * dt;
    transform().SetPosition(p);
}

}  // namespace Skills
