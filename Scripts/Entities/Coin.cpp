/*
 * Turns a touch into the coin's rewards and then removes the coin. The trigger handler decides who
 * may collect, and Collect pays out through the current hero, the stage recorder and the audio
 * manager, skipping whichever is absent.
 */
#include "Scripts/Entities/Coin.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/UI/RideController.h"

namespace Entities {

RR_REGISTER(Coin, Engine::Behaviour) {
    RR_REQUIRES(Engine::Collider2D);  // the trigger the hero touches
    RR_FIELD(collectEffect);
    RR_FIELD(collectSound);
}

void Coin::OnTriggerEnter2D(Engine::Collider2D* other) {
    // A coin being destroyed gets no further contacts, so hero and mount in one step count it once.
    if (!other || !other->gameObject()) return;
    Engine::GameObject* go = other->gameObject();
    // Looks only at the touching object itself, so a collider on a child object without either
    // component collects nothing.
    if (go->GetComponent<Character::ZombieCharacter>() || go->GetComponent<UI::RideController>()) Collect();
}

void Coin::Collect() {
    // Rage goes to the current hero rather than to the object that touched the coin, so a coin
    // picked up by the mount counts for the hero too.
    if (auto* hero = Character::ZombieCharacter::Current()) hero->AddRageIfPossible(CollectRage);
    if (auto* recorder = Core::GamingRecorder::Instance()) recorder->RecordCoinCollect();
    Engine::World* world = gameObject()->world();
    Engine::Vec3 position = transform().Position();
    if (Engine::GameObject* effect = collectEffect.Get()) world->Instantiate(*effect, position, 0);
    if (collectSound)
        if (auto* audio = Core::AudioManager::Instance())
            audio->PlaySoundNotFrequently(collectSound, CollectSoundInterval, position, CollectSoundVolume,
                                          false);
    // Comes last, after the effect and sound have used the coin's fields and position.
    world->Destroy(gameObject());
}

}  // namespace Entities
