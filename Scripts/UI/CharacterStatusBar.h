#pragma once
// The hero's health, mana and rage bars. The rage bar shows the ultimate skill's picture, its fury form
// when the rage is full or the skill is running.
#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class Sprite;
class UIImage;
}  // namespace Engine

namespace UI {

class CharacterStatusBar : public Utils::SingleBehaviour<CharacterStatusBar> {
    RR_TYPE(CharacterStatusBar)
public:
    Engine::Ref<Engine::UIImage> healthBar;
    Engine::Ref<Engine::UIImage> manaBar;
    Engine::Ref<Engine::UIImage> rageBar;
    Engine::Ref<Engine::UIImage> rageBarBack;
    Engine::Ref<Engine::UIImage> rageBarHighlightLine;

    // Set by the hero's ultimate-skill module on its creation.
    const Engine::Sprite* SkillIco() const { return _skillIco; }
    void SetSkillIco(const Engine::Sprite* s) { _skillIco = s; }
    const Engine::Sprite* SkillIcoFury() const { return _skillIcoFury; }
    void SetSkillIcoFury(const Engine::Sprite* s) { _skillIcoFury = s; }

    void Update() override;

private:
    const Engine::Sprite* _skillIco = nullptr;
    const Engine::Sprite* _skillIcoFury = nullptr;
};

}  // namespace UI
