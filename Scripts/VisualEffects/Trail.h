#pragma once
// One trail or afterimage picture of the hero: a sprite drawn with the Trail material, its shape filled
// with `color`. A colour changed from outside (an animation) reaches the renderer on the next frame.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Engine {
class Material;
class SpriteRenderer;
}  // namespace Engine

namespace VisualEffects {

class Trail : public Engine::Behaviour {
    RR_TYPE(Trail)
public:
    Engine::Color color{1, 1, 1, 1};

    const Engine::Color& Color() const { return color; }
    void SetColor(const Engine::Color& c);
    float Alpha() const { return color.a; }
    void SetAlpha(float a);  // clamped to 0..1
    bool Visible() const;
    void SetVisible(bool v);
    Engine::Material* Material() const;
    Engine::SpriteRenderer* Renderer() const { return _renderer; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Apply();

    Engine::SpriteRenderer* _renderer = nullptr;
    Engine::Color _colorLastFrame;
};

}  // namespace VisualEffects
