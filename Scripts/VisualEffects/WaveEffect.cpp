/*
 * Each frame Update builds a complete property block from the registered fields and the hero's
 * position and gives it to the sprite's renderer, so a changed field shows on the next update.
 */
#include "Scripts/VisualEffects/WaveEffect.h"

#include "Engine/Core/Register.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace VisualEffects {

RR_REGISTER(WaveEffect, Engine::Behaviour) {
    RR_FIELD(length);
    RR_FIELD(amplitude);
    RR_FIELD(offset);
    RR_FIELD(size);
}

void WaveEffect::Update() {
    if (!_spriteRenderer) _spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    if (!_spriteRenderer) return;
    static const int lengthId = Engine::Shader::PropertyToID("_Length");
    static const int amplitudeId = Engine::Shader::PropertyToID("_Amplitude");
    static const int offsetId = Engine::Shader::PropertyToID("_Offset");
    static const int moveId = Engine::Shader::PropertyToID("_Move");
    Engine::MaterialPropertyBlock block;  // a fresh block: nothing else is kept on this renderer
    block.SetVector(lengthId, {length.x, length.y, 0, 0});
    block.SetVector(amplitudeId, {amplitude.x, amplitude.y, 0, 0});
    block.SetVector(offsetId, {offset.x, offset.y, 0, 0});
    // Asked anew each frame, so a hero who appears later is picked up; with none, _Move is left
    // out. An x of -13.75 with size 27.5 gives -0.5. size divides here, so it must not be 0.
    if (Character::ZombieCharacter* hero = Character::ZombieCharacter::Current())
        block.SetFloat(moveId, hero->transform().Position().x / size);
    _spriteRenderer->SetPropertyBlock(block);
}

}  // namespace VisualEffects
