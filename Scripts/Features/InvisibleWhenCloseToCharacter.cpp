/*
 * Fades a list of sprites by the hero's horizontal distance and plays a sound once when the hero
 * is near. Start records each sprite's colour, and Update scales the alpha of that record, so the
 * fade reverses when the hero moves away.
 */
#include "Scripts/Features/InvisibleWhenCloseToCharacter.h"

#include <cmath>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Core/AudioManager.h"

namespace Features {

RR_REGISTER(InvisibleWhenCloseToCharacter, Engine::Behaviour) {
    RR_FIELD(sprites);
    RR_FIELD(invisibleDistance);
    RR_FIELD(invisibleSound);
    RR_FIELD(invisibleSoundDistance);
    RR_FIELD(offset);
    RR_FIELD(randomOffset);
}

void InvisibleWhenCloseToCharacter::Start() {
    _initialColors.clear();
    // An unset sprite still gets an entry, keeping the two lists matched by index.
    for (const auto& s : sprites) _initialColors.push_back(s ? s->color : Engine::Color{});
    offset += Engine::Random::Range(-randomOffset, randomOffset);
}

void InvisibleWhenCloseToCharacter::Update() {
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    if (!hero) return;
    float d = std::fabs(transform().Position().x - (hero->transform().Position().x + offset));
    // Linear fade beyond ZeroAlphaDistance: with invisibleDistance 4, a hero 1 unit further out
    // than that gives 0.25. A zero or negative invisibleDistance becomes a hard switch, which
    // avoids the division.
    float factor = invisibleDistance > 0 ? (d - ZeroAlphaDistance) / invisibleDistance
                                         : (d > ZeroAlphaDistance ? 1.f : 0.f);
    factor = Engine::Mathf::Clamp(factor, 0, 1);
    for (size_t i = 0; i < sprites.size() && i < _initialColors.size(); ++i) {
        if (Engine::SpriteRenderer* s = sprites[i].Get()) {
            Engine::Color c = _initialColors[i];
            // Starts from the recorded alpha, so frames do not compound: 0.8 at factor 0.25 is 0.2
            // every time. Colour changes made elsewhere are overwritten.
            c.a *= factor;
            s->color = c;
        }
    }
    if (!_invisibleSoundPlayed && invisibleSound && d <= invisibleSoundDistance) {
        if (Core::AudioManager* audio = Core::AudioManager::Instance())
            audio->PlaySoundNotFrequently(invisibleSound, MinInvisibleSoundInterval, transform().Position(),
                                          1, false);
        // Set even when there is no audio manager, so the sound is attempted only once per object.
        _invisibleSoundPlayed = true;
    }
}

}  // namespace Features
