#pragma once
// A layer of the menus' backdrop sliding left at its own speed, so that the far hills crawl and the
// ground races under the running hero. It wraps by `period` (the width of one tile of its picture):
// the layer is drawn one period wider than the widest screen, so the jump back never shows.
#include "Engine/Core/Behaviour.h"

namespace UI {

class ParallaxScroll : public Engine::Behaviour {
    RR_TYPE(ParallaxScroll)
public:
    float speed = 1;   // units per second, leftwards
    float period = 0;  // 0: never wraps

    void Start() override;
    void Update() override;

    // How far the layer has slid from where it started, within one period.
    float Offset() const { return _offset; }

private:
    float _startX = 0;
    float _offset = 0;
};

}  // namespace UI
