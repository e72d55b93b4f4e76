#pragma once
// The weapon-skill button's pictures: the skill's icon, a mask that empties as the cooldown runs out
// and a mask shown while the hero lacks the mana for a cast.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class UIImage;
}

namespace UI {

class WeaponSkillButton : public Engine::Behaviour {
    RR_TYPE(WeaponSkillButton)
public:
    Engine::Ref<Engine::UIImage> icon;
    Engine::Ref<Engine::UIImage> coolingMask;
    Engine::Ref<Engine::UIImage> manaNotEnoughMask;

    void Start() override;
    void Update() override;
};

}  // namespace UI
