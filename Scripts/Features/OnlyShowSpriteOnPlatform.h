#pragma once
// A sprite for one kind of play only: the touch hints on phones, the key hints on desktops. The other
// kind loses the renderer on creation.
#include "Engine/Core/Behaviour.h"

namespace Features {

class OnlyShowSpriteOnPlatform : public Engine::Behaviour {
    RR_TYPE(OnlyShowSpriteOnPlatform)
public:
    bool showOnMobile = false;

    void Awake() override;
};

}  // namespace Features
