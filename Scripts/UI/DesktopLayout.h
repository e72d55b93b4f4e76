#pragma once
// Another place and size for an interface rectangle when the game is played with keys: the touch
// buttons sit where thumbs reach on a phone, which on a desktop screen covers the road ahead. Applied
// once on creation; phones (and --touch) keep the scene's own layout.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace UI {

class DesktopLayout : public Engine::Behaviour {
    RR_TYPE(DesktopLayout)
public:
    Engine::Vec2 anchorMin{0.5f, 0.5f};
    Engine::Vec2 anchorMax{0.5f, 0.5f};
    Engine::Vec2 pivot{0.5f, 0.5f};
    Engine::Vec2 anchoredPosition;
    Engine::Vec2 sizeDelta{100, 100};

    void Awake() override;
};

}  // namespace UI
