/*
 * Keeps the three adjustments in the channels of one colour. Each setter changes its own channel
 * and sends the whole colour to the renderers, so the other two adjustments stay.
 */
#include "Scripts/VisualEffects/ChangeHSV.h"

#include "Engine/Core/Register.h"
#include "Engine/Render/SpriteRenderer.h"

namespace VisualEffects {

RR_REGISTER(ChangeHSV, Engine::Behaviour) {
    RR_FIELD(spriteRenderers);
}

void ChangeHSV::SetHue(float h) {
    // A hue of 90 gives 0.75.
    _color.r = h / 360.f + 0.5f;
    RefreshColor();
}

void ChangeHSV::SetSaturation(float s) {
    _color.g = s * 0.5f + 0.5f;
    RefreshColor();
}

void ChangeHSV::SetValue(float v) {
    _color.b = v * 0.5f + 0.5f;
    RefreshColor();
}

void ChangeHSV::RefreshColor() {
    for (auto& r : spriteRenderers)
        if (Engine::SpriteRenderer* sr = r.Get()) sr->color = _color;
}

void ChangeHSV::Awake() {
    RefreshColor();
}

}  // namespace VisualEffects
