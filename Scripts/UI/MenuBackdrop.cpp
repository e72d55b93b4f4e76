#include "Scripts/UI/MenuBackdrop.h"

#include <vector>

#include "Engine/Animation/Animation.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Register.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/UI/ParallaxScroll.h"

namespace UI {

RR_REGISTER(MenuBackdrop, Engine::Behaviour) {}

void MenuBackdrop::Start() {
    Apply(Player::GameSettings::ReduceMotion());
}

void MenuBackdrop::Update() {
    // The options dialog may change it while the menu shows.
    const bool still = Player::GameSettings::ReduceMotion();
    if (still != _still) Apply(still);
}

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
