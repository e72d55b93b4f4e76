/*
 * Keeps the renderer's _Color in step with the trail's colour. The setters push a change at once
 * through Apply, while Update catches writes made straight to the field by comparing it with the
 * last colour sent.
 */
#include "Scripts/VisualEffects/Trail.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Register.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/SpriteRenderer.h"

namespace VisualEffects {

RR_REGISTER(Trail, Engine::Behaviour) {
    RR_FIELD(color);
}

namespace {
int ColorId() {
    static const int id = Engine::Shader::PropertyToID("_Color");
    return id;
}

float DistanceSquared(const Engine::Color& a, const Engine::Color& b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}
}  // namespace

void Trail::Awake() {
    _renderer = GetComponent<Engine::SpriteRenderer>();
    _colorLastFrame = color;
}

void Trail::Start() {
    // Needed because Awake has already stored the colour as seen, so Update alone would find no
    // change to send.
    Apply();
}

void Trail::Update() {
    // Equals a distance of 0.00001, so rounding noise is ignored; an alpha step of 0.01 gives
    // 0.0001 and passes.
    if (DistanceSquared(color, _colorLastFrame) >= 1e-10f) {
        _colorLastFrame = color;
        Apply();
    }
}

void Trail::SetColor(const Engine::Color& c) {
    color = c;
    Apply();
}

void Trail::SetAlpha(float a) {
    color.a = std::clamp(a, 0.f, 1.f);
    Apply();
}

bool Trail::Visible() const {
    return _renderer && _renderer->Visible();
}

void Trail::SetVisible(bool v) {
    if (_renderer && _renderer->Visible() != v) _renderer->SetVisible(v);
}

Engine::Material* Trail::Material() const {
    return _renderer ? _renderer->material : nullptr;
}

void Trail::Apply() {
    if (!_renderer) return;
    // The renderer's block holds only this trail's colour, so it is written in place.
    Engine::MaterialPropertyBlock block = _renderer->PropertyBlock();
    block.SetVector(ColorId(), {color.r, color.g, color.b, color.a});
    _renderer->SetPropertyBlock(block);
    // Stops the next Update from sending a setter's colour a second time.
    _colorLastFrame = color;
}

}  // namespace VisualEffects
