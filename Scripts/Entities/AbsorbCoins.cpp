#include "Scripts/Entities/AbsorbCoins.h"

#include <algorithm>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/Coin.h"
#include "Scripts/Utils/MoveUtil.h"

namespace Entities {

using AbsorbMovement = AbsorbCoins::AbsorbMovement;

RR_REGISTER(AbsorbCoins, Engine::Behaviour) {}
RR_REGISTER(AbsorbMovement, Engine::Behaviour) {}

void AbsorbCoins::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other || !other->gameObject()) return;
    Engine::GameObject* go = other->gameObject();
    if (go->GetComponent<Coin>()) go->AddComponent<AbsorbMovement>();
}

void AbsorbCoins::AbsorbMovement::Update() {
    auto* hero = Character::ZombieCharacter::Current();
    if (!hero) return;
    Engine::Vec2 target = hero->CenterPoint();
    Engine::Vec3 p = transform().Position();
    float speed = Speed;  // never negative: a coin must not flee a hero running left faster than 10
    if (p.x < target.x)
        if (auto* movement = hero->MovementModule()) speed = movement->VelocityX() + Speed;
    Engine::Vec2 next =
        Utils::MoveUtil::MoveTowards({p.x, p.y}, target, std::max(speed, 0.f) * Engine::Time::DeltaTime());
    transform().SetPosition({next.x, next.y, 0});
}

}  // namespace Entities
