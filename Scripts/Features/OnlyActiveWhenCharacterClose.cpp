/*
 * Splits the work between two behaviours: Awake builds a separate holder object with an
 * ActiveExecutor and hands it the box and the target, and the executor's Update compares the
 * hero's position with that box. The piece stays on until that Update first finds the hero
 * outside, or finds no hero.
 */
#include "Scripts/Features/OnlyActiveWhenCharacterClose.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Features {

RR_REGISTER(OnlyActiveWhenCharacterClose, Engine::Behaviour) {
    RR_FIELD(min);
    RR_FIELD(max);
}

using ActiveExecutor = OnlyActiveWhenCharacterClose::ActiveExecutor;

RR_REGISTER(ActiveExecutor, Engine::Behaviour) {
    RR_FIELD(min);
    RR_FIELD(max);
    RR_FIELD(target);
}

void OnlyActiveWhenCharacterClose::Awake() {
    Engine::World* w = gameObject()->world();
    Engine::Vec3 at = transform().Position();
    Engine::GameObject* holder = w->CreateObject("ActiveExecutor<" + gameObject()->Name() + ">");
    holder->transform().SetPosition(at);
    auto* executor = holder->AddComponent<ActiveExecutor>();
    // Fixed in world coordinates once: a piece at x 50 with the default bounds watches 30 to 70,
    // even if it moves later.
    executor->min = at.XY() + min;
    executor->max = at.XY() + max;
    executor->target = gameObject();
}

void ActiveExecutor::Update() {
    Engine::GameObject* t = target.Get();
    if (!t || t->IsDestroying()) return;
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    bool inside = false;
    if (hero) {
        Engine::Vec3 p = hero->transform().Position();
        inside = min.x < p.x && p.x < max.x && min.y < p.y && p.y < max.y;
    }
    if (t->activeSelf() != inside) t->SetActive(inside);
}

}  // namespace Features
