#pragma once
// The boss's health at the top of the screen. Inactive until a boss binds it; after its entry
// animation (0.75 s) it fills up over one second, then follows the boss, a trailing bar easing after
// the health bar. It hides itself once the trailing bar is empty.
#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class UIImage;
class UIText;
}  // namespace Engine
namespace Entities {
class Boss;
}

namespace UI {

class BossHealthBar : public Utils::SingleBehaviour<BossHealthBar> {
    RR_TYPE(BossHealthBar)
public:
    Engine::Ref<Engine::UIText> textName;
    Engine::Ref<Engine::UIImage> healthBar;
    Engine::Ref<Engine::UIImage> secondaryHealthBar;

    Entities::Boss* Boss() const;
    // Stores the boss and shows its name.
    void SetBoss(Entities::Boss* boss);

    void OnEnable() override;
    void Update() override;

private:
    float _animationTime = 0.75f;
    float _progressIncreaseTime = 1;
    Engine::Ref<Entities::Boss> _boss;
};

}  // namespace UI
