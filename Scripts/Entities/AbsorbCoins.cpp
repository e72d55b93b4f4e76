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
    float speed = Speed;
    // Behind is against the hero's facing: on a reversed run the coins behind are those to the right.
    // They catch up at the hero's forward speed plus Speed (never negative, so a coin never flees).
    if (auto* movement = hero->MovementModule()) {
        const float forward = hero->transform().LocalScale().x < 0 ? -1.f : 1.f;
        if ((p.x - target.x) * forward < 0) speed = movement->VelocityX() * forward + Speed;
    }
    Engine::Vec2 next =
        Utils::MoveUtil::MoveTowards({p.x, p.y}, target, std::max(speed, 0.f) * Engine::Time::DeltaTime());
    transform().SetPosition({next.x, next.y, 0});
}

}  // namespace Entities
