#include "Scripts/Entities/PropOrbAddition.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Entities {

RR_REGISTER(PropOrbAddition, Engine::Behaviour) {
    RR_FIELD(lockHealth);
    RR_FIELD(duration);
    RR_FIELD(endEffect);
}

void PropOrbAddition::Start() {
    if (!lockHealth) return;
    if (auto* hero = Character::ZombieCharacter::Current()) {
        hero->HoldHealthLock();
        _lockedHero = hero;
    }
}

void PropOrbAddition::Update() {
    if (_ended) return;
    auto* hero = Character::ZombieCharacter::Current();
    if (hero) {
        // Where the hero is drawn, so its glow stays round it when it runs upside down under a rope.
        Engine::Vec2 centre = hero->DrawnCenterPoint();
        transform().SetPosition({centre.x, centre.y, 0});
    }
    _life += Engine::Time::DeltaTime();
    if (_life >= duration) End();
}

void PropOrbAddition::End() {
    _ended = true;
    Engine::World* world = gameObject()->world();
    if (Engine::GameObject* effect = endEffect.Get())
        world->Instantiate(*effect, transform().Position(), effect->transform().LocalEulerAngles().z);
    ReleaseLock();
    world->Destroy(gameObject());
}

void PropOrbAddition::OnDestroy() {
    // Removed before its time (the stage ends): the hero must not stay locked by it.
    ReleaseLock();
}

void PropOrbAddition::ReleaseLock() {
    if (Entities::Creature* hero = _lockedHero.Get()) hero->ReleaseHealthLock();
    _lockedHero = nullptr;
}

}  // namespace Entities
