#pragma once
// The hero's effect module: jump and dust effects and the hero's up and down sounds.
#include "Engine/Core/GameObject.h"
#include "Scripts/Character/CharacterBehaviour.h"

namespace Engine {
class AudioClip;
class SpriteRenderer;
}  // namespace Engine

namespace Character {

class CharacterEffectController : public CharacterBehaviour {
    RR_TYPE(CharacterEffectController)
public:
    // Templates; the *Flipped ones are used while running left.
    Engine::Ref<Engine::GameObject> runDust, runDustFlipped;
    Engine::Ref<Engine::GameObject> downRunDust, downRunDustFlipped;
    Engine::Ref<Engine::GameObject> slideDust, slideDustFlipped;
    Engine::Ref<Engine::SpriteRenderer> shadow;
    Engine::Ref<Engine::GameObject> jumpEffect, jumpEffectFlipped;
    Engine::Ref<Engine::GameObject> multiJumpEffect, multiJumpEffectFlipped;
    Engine::AudioClip* upSound = nullptr;
    Engine::AudioClip* downSound = nullptr;
    Engine::Ref<Engine::GameObject> reflection;

    void SpawnJumpEffect();
    void SpawnMultiJumpEffect();
    void PlayUpSound();
    void PlayDownSound();
    void Event_SpawnRunDust();
    void Event_SpawnDownRunDust();

    void FixedUpdate() override;

private:
    bool RunningLeft() const;
    void SpawnAtHero(const Engine::Ref<Engine::GameObject>& effect);
    void PlayAtHero(Engine::AudioClip* clip);

    float _lastSpawnSlideDustTime = 0;
};

}  // namespace Character
