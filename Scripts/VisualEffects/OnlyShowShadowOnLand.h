#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"

namespace VisualEffects {

// Shows `shadow` only while the object is at its starting height or below (a bouncing thing's shadow
// stays on the ground's level and goes while it is in the air).
class OnlyShowShadowOnLand : public Engine::Behaviour {
    RR_TYPE(OnlyShowShadowOnLand)
public:
    Engine::Ref<Engine::GameObject> shadow;

    void Awake() override;
    void FixedUpdate() override;

private:
    float _baseY = 0;
};

}  // namespace VisualEffects
