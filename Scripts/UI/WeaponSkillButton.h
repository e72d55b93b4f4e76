#pragma once
// The weapon-skill button's pictures: the skill's icon, a mask that empties as the cooldown runs out
// and a mask shown while the hero lacks the mana for a cast. The icon follows the hero's weapon, which
// may change in a stage (a weapon found); while there is no icon the caption shows instead.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class Sprite;
class UIImage;
}  // namespace Engine

namespace UI {

class WeaponSkillButton : public Engine::Behaviour {
    RR_TYPE(WeaponSkillButton)
public:
    Engine::Ref<Engine::UIImage> icon;
    Engine::Ref<Engine::UIImage> coolingMask;
    Engine::Ref<Engine::UIImage> manaNotEnoughMask;
    Engine::Ref<Engine::GameObject> caption;  // may be unset

    void Start() override;
    void Update() override;

private:
    void ShowIcon(const Engine::Sprite* sprite);

    const Engine::Sprite* _shownIcon = nullptr;
};

}  // namespace UI
