/*
 * Decides when a trigger acts. Both the first-frame path in Start and the contact path in
 * OnTriggerEnter2D end in Fire, which calls the concrete trigger's action at once or through a
 * delayed routine.
 */
#include "Scripts/Triggers/TriggerBase.h"

#include "Engine/Core/Register.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Triggers {

using Direction = TriggerBase::TriggerDirection;
RR_ENUM_NAMES(Direction, {{"Both", 0}, {"Left", 1}, {"Right", 2}});

RR_REGISTER(TriggerBase, Engine::Behaviour) {
    RR_FIELD(triggerManyTimes);
    RR_FIELD(delay);
    RR_FIELD(triggerDirection);
    RR_FIELD(disableColliderAfterTrigger);
    RR_FIELD(autoTrigger);
}

bool TriggerBase::CheckData(std::string&, std::string&) const {
    return true;
}

void TriggerBase::Awake() {
    _collider = GetComponent<Engine::BoxCollider2D>();
}

void TriggerBase::Start() {
    if (autoTrigger) Fire(Character::ZombieCharacter::Current());
}

void TriggerBase::OnTriggerEnter2D(Engine::Collider2D* other) {
    // An automatic trigger ignores contacts altogether, even with repeated firing allowed.
    if ((_triggered && !triggerManyTimes) || autoTrigger) return;
    if (!other || !other->gameObject()) return;
    auto* hero = other->gameObject()->GetComponent<Character::ZombieCharacter>();
    if (!hero || !hero->IsActiveAndEnabled()) return;
    const float heroX = hero->transform().Position().x;
    const float ownX = transform().Position().x;
    // The side is judged by centre positions at entry: with the trigger at x = 40, a hero at 38
    // passes Left and fails Right. Equal x passes both.
    if (triggerDirection == Direction::Left && heroX > ownX) return;
    if (triggerDirection == Direction::Right && heroX < ownX) return;
    Fire(hero);
    // Set at entry, even while a delay is still running, so a second entry cannot queue a
    // single-use trigger again.
    _triggered = true;
    if (disableColliderAfterTrigger)
        if (Engine::BoxCollider2D* box = _collider.Get()) box->SetEnabled(false);
}

void TriggerBase::Fire(Character::ZombieCharacter* character) {
    if (delay != 0)
        StartRoutine(DelayedTrigger(Engine::Ref<Character::ZombieCharacter>(character)));
    else
        OnCharacterTrigger(character);
}

Engine::Routine TriggerBase::DelayedTrigger(Engine::Ref<Character::ZombieCharacter> character) {
    co_await Engine::Wait::Seconds(delay);
    // The hero is looked up again after the wait, so actions must cope with null.
    OnCharacterTrigger(character.Get());
}

}  // namespace Triggers
