#pragma once
// The hero's reflection in still water: a copy of the body's current picture (sprite, flips, place, turn,
// scale), mirrored by this object's own negative y scale at the hero's feet and cut off `depth` under
// them, so it shows only in the water. Drawn with the Clip material. The hero's effect module shows the
// object only on lands that mirror; it copies the picture after the frame's animation.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"
#include "Engine/Render/Material.h"

namespace Engine {
class SpriteRenderer;
}

namespace VisualEffects {

class Reflection : public Engine::Behaviour {
    RR_TYPE(Reflection)
public:
    Engine::Ref<Engine::GameObject> source;       // the picture reflected
    Engine::Ref<Engine::SpriteRenderer> picture;  // its mirrored copy, a child of this object
    float depth = 0.9f;                           // how far under the feet the reflection shows
    Engine::Color color{0.62f, 0.72f, 1.f, 0.4f};

    void Start() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::SpriteRenderer> _shown;  // the source's renderer
    Engine::MaterialPropertyBlock _propertyBlock;
};

}  // namespace VisualEffects
