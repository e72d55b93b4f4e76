/*
 * Works out x afresh from the hero's x and the stored starting x at each physics step, leaving y
 * and z alone.
 */
#include "Scripts/Features/GroundObject.h"

#include "Engine/Core/Register.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Features {

RR_REGISTER(GroundObject, Engine::Behaviour) {
    RR_FIELD(moveScale);
}

void GroundObject::Start() {
    _initialX = transform().Position().x;
}

void GroundObject::FixedUpdate() {
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    if (!hero) return;
    float heroX = hero->transform().Position().x;
    Engine::Vec3 p = transform().Position();
    // Started at 10 with moveScale 0.5 and the hero at 30: 30 - 20 * 0.5 = 20.
    transform().SetPosition({heroX - (heroX - _initialX) * moveScale, p.y, p.z});
}

}  // namespace Features
