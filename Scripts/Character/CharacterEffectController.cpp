/*
 * Spawns dust and jump effects at the hero's position, plays its sounds there, and shows or hides
 * its shadow and reflection. Jump effects, sounds and run dust start when their methods are
 * called, while slide dust is timed in FixedUpdate. The land under the hero, asked from the state
 * module, may bring its own dust and decides whether shadow and reflection show. The running
 * direction picks between a plain and a flipped template.
 */
#include "Scripts/Character/CharacterEffectController.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Entities/FloatingBoard.h"
#include "Scripts/Entities/Land.h"

namespace Character {

RR_REGISTER(CharacterEffectController, CharacterBehaviour) {
    RR_FIELD(runDust);
    RR_FIELD(runDustFlipped);
    RR_FIELD(downRunDust);
    RR_FIELD(downRunDustFlipped);
    RR_FIELD(slideDust);
    RR_FIELD(slideDustFlipped);
    RR_FIELD(shadow);
    RR_FIELD(jumpEffect);
    RR_FIELD(jumpEffectFlipped);
    RR_FIELD(multiJumpEffect);
    RR_FIELD(multiJumpEffectFlipped);
    RR_FIELD(upSound);
    RR_FIELD(downSound);
    RR_FIELD(reflection);
    RR_METHOD(Event_SpawnRunDust);
    RR_METHOD(Event_SpawnDownRunDust);
}

namespace {
constexpr float SlideDustInterval = 0.15f;
}

// Without a movement module the hero counts as running right, so the plain templates are used.
bool CharacterEffectController::RunningLeft() const {
    CharacterMovementController* movement = MovementController();
    return movement && movement->RunReverse;
}

void CharacterEffectController::SpawnAtHero(const Engine::Ref<Engine::GameObject>& effect) {
    Engine::GameObject* templ = effect.Get();
    Engine::World* w = gameObject()->world();
    // Spawned, not copied: dust and puffs come a few times a second, and a finished one is used again.
    if (templ && w) w->Spawn(*templ, transform().Position(), 0);
}

void CharacterEffectController::PlayAtHero(Engine::AudioClip* clip) {
    if (Core::AudioManager* audio = Core::AudioManager::Instance())
        audio->PlaySound(clip, transform().Position(), 1, false, 0);
}

void CharacterEffectController::SpawnJumpEffect() {
    SpawnAtHero(RunningLeft() ? jumpEffectFlipped : jumpEffect);
}
void CharacterEffectController::SpawnMultiJumpEffect() {
    SpawnAtHero(RunningLeft() ? multiJumpEffectFlipped : multiJumpEffect);
}
void CharacterEffectController::PlayUpSound() {
    PlayAtHero(upSound);
}
void CharacterEffectController::PlayDownSound() {
    PlayAtHero(downSound);
}

// A land's own dust has no flipped twin and serves both directions. With no land, or a land
// without its own dust, the hero's pair is used.
void CharacterEffectController::Event_SpawnRunDust() {
    CharacterStateController* states = States();
    Entities::Land* land = states ? states->StandingLand() : nullptr;
    if (land && land->runDust)
        SpawnAtHero(land->runDust);
    else
        SpawnAtHero(RunningLeft() ? runDustFlipped : runDust);
}

void CharacterEffectController::Event_SpawnDownRunDust() {
    SpawnAtHero(RunningLeft() ? downRunDustFlipped : downRunDust);
}

void CharacterEffectController::FixedUpdate() {
    CharacterStateController* states = States();
    Entities::Land* land = states ? states->StandingLand() : nullptr;
    // A floating board counts as no ground for shadow and reflection, yet `land` stays set, so a
    // board's own dust is still used for sliding below.
    bool onGround = land && !dynamic_cast<Entities::FloatingBoard*>(land);
    // `onGround` is tested first because it is false when `land` is null.
    if (Engine::SpriteRenderer* s = shadow.Get()) s->SetEnabled(onGround && land->receivesShadow);
    if (Engine::GameObject* r = reflection.Get()) {
        bool show = onGround && land->receivesReflection;
        // Switches the object only when its state has to change, not on every step.
        if (r->activeSelf() != show) r->SetActive(show);
    }

    CharacterAnimationController* animation = AnimationController();
    // Leaves only after the shadow and reflection are done, so these work without an animation
    // module too.
    if (!animation) return;
    CharacterAnimation move = animation->Animation();
    float now = Engine::Time::GameTime();
    // The time of the last dust is kept between slides. After dust at 1.00 the next one comes on
    // the first step later than 1.15, even if a new slide began at 1.05.
    if ((move == CharacterAnimation::Dive || move == CharacterAnimation::Slide) &&
        now - _lastSpawnSlideDustTime > SlideDustInterval) {
        if (land && land->runDust)
            SpawnAtHero(land->runDust);
        else
            SpawnAtHero(RunningLeft() ? slideDustFlipped : slideDust);
        _lastSpawnSlideDustTime = now;
    }
}

}  // namespace Character
