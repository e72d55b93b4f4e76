/*
 * Switches the ParallaxScroll and Animation components below its object on or off by the
 * reduce-motion setting. Start applies the setting once, and ApplySetting later updates the
 * backdrops whose _still differs from it.
 */
#include "Scripts/UI/MenuBackdrop.h"

#include <vector>

#include "Engine/Animation/Animation.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/UI/ParallaxScroll.h"

namespace UI {

RR_REGISTER(MenuBackdrop, Engine::Behaviour) {}

void MenuBackdrop::Start() {
    Apply(Player::GameSettings::ReduceMotion());
}

void MenuBackdrop::ApplySetting() {
    Engine::World* w = Engine::World::Current();
    if (!w) return;
    const bool still = Player::GameSettings::ReduceMotion();
    std::vector<MenuBackdrop*> backdrops;
    w->FindObjectsOfType(backdrops);
    for (MenuBackdrop* b : backdrops)
        if (b->_still != still) b->Apply(still);
}

// Sets both kinds of component to one state, so a layer or animation that was disabled separately
// is enabled too when still is false.
void MenuBackdrop::Apply(bool still) {
    _still = still;
    std::vector<ParallaxScroll*> layers;
    gameObject()->GetComponentsInChildren(layers, true);
    for (ParallaxScroll* layer : layers) layer->SetEnabled(!still);
    std::vector<Engine::Animation*> animations;
    gameObject()->GetComponentsInChildren(animations, true);
    for (Engine::Animation* a : animations) a->SetEnabled(!still);
}

}  // namespace UI
