#pragma once
// Shown with time stopped when the hero obtains its weapon: the weapon's picture, name and what it does.
// Continuing sends the hero running again with the camera back at its usual framing.
#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class UIImage;
class UIText;
}  // namespace Engine

namespace UI {

class WeaponPanel : public Utils::SingleBehaviour<WeaponPanel> {
    RR_TYPE(WeaponPanel)
public:
    // May be unset: the panel then keeps its scene look.
    Engine::Ref<Engine::UIImage> icon;
    Engine::Ref<Engine::UIText> weaponName;
    Engine::Ref<Engine::UIText> weaponDescription;

    void OnEnable() override;
    void OnClick_Continue();
    static void ContinueGame();
    static void ResetCamera();
    // Fills the picture and the texts from the current hero's weapon skill.
    void ShowHeroWeapon();
};

}  // namespace UI
