/*
 * Sends out a ball each time the accumulated frame time reaches the current wait, then draws the
 * next wait from a generator. Start must have built that generator before the first wait ends,
 * because Update uses it unchecked.
 */
#include "Scripts/Entities/AttackBallSpawner.h"

#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Entities {

RR_REGISTER(AttackBallSpawner, Engine::Behaviour) {
    RR_FIELD(attackBall);
}

void AttackBallSpawner::Start() {
    _spawnTimeGenerator = std::make_unique<Utils::PseudoRandomGenerator<float>>(
        std::vector<float>(SpawnTimes.begin(), SpawnTimes.end()));
}

void AttackBallSpawner::Update() {
    _time += Engine::Time::DeltaTime();
    if (_time < _spawnTime) return;
    // The next wait is drawn even when Spawn finds no hero or template and sends nothing.
    Spawn();
    _spawnTime = _spawnTimeGenerator->Get();
    // Time beyond the wait is dropped, so a long frame yields one ball, not several.
    _time = 0;
}

void AttackBallSpawner::Spawn() {
    auto* hero = Character::ZombieCharacter::Current();
    Engine::GameObject* tpl = attackBall.Get();
    Engine::World* w = gameObject()->world();
    if (!hero || !tpl || !w) return;
    const float x = hero->transform().Position().x + SpawnAhead;
    // A Baseline of 2 with the default range gives heights from 1 to 8.
    const float y = Baseline + Engine::Random::Range(SpawnYRangeMin, SpawnYRangeMax);
    Engine::GameObject* ball = w->Instantiate(*tpl, Engine::Vec3(x, y, 0), 0);
    if (auto* body = ball->GetComponent<Engine::Rigidbody2D>()) body->SetVelocity({BallSpeed, 0});
    w->Destroy(ball, BallLifetime);
}

}  // namespace Entities
