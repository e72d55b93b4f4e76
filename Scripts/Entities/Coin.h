#pragma once
// A coin on the stage: the hero, or the mount it rides, collects it by touch. One coin for the stage
// count, a little rage, an effect and a sound that plays at most once per CollectSoundInterval however
// many coins go in one burst.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class AudioClip;
class Collider2D;
}  // namespace Engine

namespace Entities {

class Coin : public Engine::Behaviour {
    RR_TYPE(Coin)
public:
    static constexpr float CollectSoundInterval = 0.05f;
    static constexpr float CollectSoundVolume = 0.5f;
    static constexpr float CollectRage = 0.3f;

    Engine::Ref<Engine::GameObject> collectEffect;
    Engine::AudioClip* collectSound = nullptr;

    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    void Collect();
};

}  // namespace Entities
