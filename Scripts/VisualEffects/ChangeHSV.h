#pragma once
// Hue, saturation and value adjustments of a group of sprite renderers drawn with the HSV material,
// encoded in their tint colour: red = hue / 360 + 0.5, green = saturation / 2 + 0.5, blue = value / 2
// + 0.5. (0, 0.5, 0.5, 1) leaves the picture as it is.
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Engine {
class SpriteRenderer;
}

namespace VisualEffects {

class ChangeHSV : public Engine::Behaviour {
    RR_TYPE(ChangeHSV)
public:
    static constexpr Engine::Color DefaultColor{0, 0.5f, 0.5f, 1};

    std::vector<Engine::Ref<Engine::SpriteRenderer>> spriteRenderers;

    float Hue() const { return (_color.r - 0.5f) * 360.f; }
    void SetHue(float h);
    float Saturation() const { return (_color.g - 0.5f) * 2.f; }
    void SetSaturation(float s);
    float Value() const { return (_color.b - 0.5f) * 2.f; }
    void SetValue(float v);
    const Engine::Color& CurrentColor() const { return _color; }
    // Gives the colour to every renderer.
    void RefreshColor();

    void Awake() override;

private:
    Engine::Color _color = DefaultColor;
};

}  // namespace VisualEffects
