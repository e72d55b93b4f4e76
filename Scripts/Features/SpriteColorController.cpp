/*
 * Remembers a reset colour for each record once on creation, then paints all the sprites with
 * either the switched or the remembered colour. Awake has to run before ResetColor, and a record
 * whose sprite is gone is skipped.
 */
#include "Scripts/Features/SpriteColorController.h"

#include "Engine/Core/Register.h"
#include "Engine/Render/SpriteRenderer.h"

namespace Features {

using SpriteColor = SpriteColorController::SpriteColor;

RR_REGISTER_STRUCT(SpriteColor) {
    RR_FIELD(sprite);
    RR_FIELD(color);
    RR_FIELD(notResetColor);
}

RR_REGISTER(SpriteColorController, Engine::Behaviour) {
    RR_FIELD(spriteColors);
    RR_METHOD(ChangeColor);
    RR_METHOD(ResetColor);
}

void SpriteColorController::Awake() {
    for (SpriteColor& r : spriteColors) {
        if (Engine::SpriteRenderer* s = r.sprite.Get()) r.InitialColor = s->color;
        // Comes after the capture so that it wins: a reset then paints the switched colour again.
        if (r.notResetColor) r.InitialColor = r.color;
    }
}

void SpriteColorController::ChangeColor() {
    for (const SpriteColor& r : spriteColors)
        if (Engine::SpriteRenderer* s = r.sprite.Get()) s->color = r.color;
}

void SpriteColorController::ResetColor() {
    for (const SpriteColor& r : spriteColors)
        if (Engine::SpriteRenderer* s = r.sprite.Get()) s->color = r.InitialColor;
}

}  // namespace Features
