#pragma once
// The banner shown when the hero starts an ultimate skill: the skill's picture and name. Its animation
// slows time for the moment it is on screen, restores it and closes the banner.
#include <string>

#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class Sprite;
class UIImage;
class UIText;
}  // namespace Engine

namespace UI {

class UltimateSkillPanel : public Utils::SingleBehaviour<UltimateSkillPanel> {
    RR_TYPE(UltimateSkillPanel)
public:
    Engine::Ref<Engine::UIImage> imageAvatar;
    Engine::Ref<Engine::UIText> textName;

    const Engine::Sprite* SkillAvatar() const;
    void SetSkillAvatar(const Engine::Sprite* s);
    std::string SkillName() const;
    void SetSkillName(std::string name);

    void Event_SlowTime();
    void Event_ResetTime();
    void Event_OnClose();
};

}  // namespace UI
