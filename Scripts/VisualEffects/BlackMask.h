#pragma once
// The darkness of a dark stage: a sprite drawn with the Mask material over the whole view, with a circle
// of light around the hero. The circle closes from 16 to 1 unit in 3 s; a lit lamp sets Dispersing, which
// opens it to 61 (15 units a second), after which it falls back to 16 and closes again.
#include "Engine/Render/Material.h"
#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class SpriteRenderer;
}

namespace VisualEffects {

class BlackMask : public Utils::SingleBehaviour<BlackMask> {
    RR_TYPE(BlackMask)
public:
    static constexpr float LightCircleOffset = 0.5f;  // the circle's centre above the hero's feet
    static constexpr float MinRadius = 1;
    static constexpr float MaxRadius = 16;
    static constexpr float LightSpeed = 15;  // units a second while dispersing
    static constexpr float DarkSpeed = 5;    // units a second while closing
    static constexpr float DisperseTime = 3;
    static constexpr float DispersingMaxRadius = 61;

    bool Dispersing() const { return _dispersing; }
    void SetDispersing(bool d) { _dispersing = d; }
    float CircleRadius() const { return _circleRadius; }

    void Start() override;
    void Update() override;

private:
    Engine::SpriteRenderer* _spriteRenderer = nullptr;
    Engine::MaterialPropertyBlock _propertyBlock;
    float _circleRadius = MaxRadius;
    bool _dispersing = false;
};

}  // namespace VisualEffects
