#pragma once
// A prop that fades away as the hero comes near, so it never hides the hero: fully seen from
// 1 + invisibleDistance units off in x, gone within 1 unit. `offset` (spread by ±randomOffset per copy)
// moves the point of fading along the hero's way. The sound, if any, plays once, when the hero is within
// invisibleSoundDistance.
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Engine {
class AudioClip;
class SpriteRenderer;
}  // namespace Engine

namespace Features {

class InvisibleWhenCloseToCharacter : public Engine::Behaviour {
    RR_TYPE(InvisibleWhenCloseToCharacter)
public:
    static constexpr float ZeroAlphaDistance = 1;
    static constexpr float MinInvisibleSoundInterval = 0.3f;

    std::vector<Engine::Ref<Engine::SpriteRenderer>> sprites;
    float invisibleDistance = 5;
    Engine::AudioClip* invisibleSound = nullptr;
    float invisibleSoundDistance = 1;
    float offset = 0;
    float randomOffset = 0;

    void Start() override;
    void Update() override;

private:
    std::vector<Engine::Color> _initialColors;
    bool _invisibleSoundPlayed = false;
};

}  // namespace Features
