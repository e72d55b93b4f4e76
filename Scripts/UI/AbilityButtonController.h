#pragma once
// The four on-screen ability buttons of touch play. They call the hero's commands on press; each frame
// they show the input module's locks and, on phones, hide the dive and jump buttons while those are
// locked and switch their icons to the up and down arrows when the hero is on a rope.
#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class Sprite;
class UIImage;
}  // namespace Engine
namespace Character {
class CharacterInputController;
}

namespace UI {

class InstantButton;

class AbilityButtonController : public Utils::SingleBehaviour<AbilityButtonController> {
    RR_TYPE(AbilityButtonController)
public:
    Engine::Ref<InstantButton> diveButton;
    Engine::Ref<InstantButton> jumpButton;
    Engine::Ref<InstantButton> weaponSkillButton;
    Engine::Ref<InstantButton> ultimateSkillButton;
    Engine::Ref<Engine::UIImage> diveButtonIcoImage;
    Engine::Ref<Engine::UIImage> jumpButtonIcoImage;
    const Engine::Sprite* spriteJump = nullptr;
    const Engine::Sprite* spriteSlide = nullptr;
    const Engine::Sprite* spriteUp = nullptr;
    const Engine::Sprite* spriteDown = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Character::CharacterInputController> _inputController;
};

}  // namespace UI
