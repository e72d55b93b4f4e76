#pragma once
// Switches several sprites to their own colours at once and back (from animation events or a trigger's
// call list). A record marked notResetColor keeps the switched colour on reset.
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Engine {
class SpriteRenderer;
}

namespace Features {

class SpriteColorController : public Engine::Behaviour {
    RR_TYPE(SpriteColorController)
public:
    struct SpriteColor {
        RR_STRUCT_TYPE(SpriteColor)
        Engine::Ref<Engine::SpriteRenderer> sprite;
        Engine::Color color;  // the colour to switch to
        bool notResetColor = false;
        Engine::Color InitialColor;  // filled on creation
    };

    std::vector<SpriteColor> spriteColors;

    void Awake() override;
    void ChangeColor();
    void ResetColor();
};

}  // namespace Features
