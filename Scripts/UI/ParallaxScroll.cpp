#include "Scripts/UI/ParallaxScroll.h"

#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"

namespace UI {

RR_REGISTER(ParallaxScroll, Engine::Behaviour) {
    RR_FIELD(speed);
    RR_FIELD(period);
}

void ParallaxScroll::Start() {
    _startX = transform().LocalPosition().x;
}

void ParallaxScroll::Update() {
    // Real time: the menus' backdrop goes on moving whatever the game's time scale was left at.
    _offset += speed * Engine::Time::UnscaledDeltaTime();
    // Kept within one period, so hours on the title lose no precision.
    if (period > 0) _offset = std::fmod(_offset, period);
    Engine::Vec3 p = transform().LocalPosition();
    transform().SetLocalPosition({_startX - _offset, p.y, p.z});
}

}  // namespace UI
