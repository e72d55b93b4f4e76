/*
 * Passes a skill's picture and name through to two widgets and offers events that change the
 * global time scale and close the panel. The class keeps no copy: getters read the widgets, and an
 * unset widget gives null or an empty string.
 */
#include "Scripts/UI/UltimateSkillPanel.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Text.h"

namespace UI {

RR_REGISTER(UltimateSkillPanel, Engine::Behaviour) {
    RR_FIELD(imageAvatar);
    RR_FIELD(textName);
    RR_METHOD(Event_SlowTime);
    RR_METHOD(Event_ResetTime);
    RR_METHOD(Event_OnClose);
}

const Engine::Sprite* UltimateSkillPanel::SkillAvatar() const {
    const Engine::UIImage* image = imageAvatar.Get();
    return image ? image->GetSprite() : nullptr;
}

void UltimateSkillPanel::SetSkillAvatar(const Engine::Sprite* s) {
    if (Engine::UIImage* image = imageAvatar.Get()) image->SetSprite(s);
}

std::string UltimateSkillPanel::SkillName() const {
    const Engine::UIText* label = textName.Get();
    return label ? label->Text() : std::string();
}

void UltimateSkillPanel::SetSkillName(std::string name) {
    if (Engine::UIText* label = textName.Get()) label->SetText(std::move(name));
}

void UltimateSkillPanel::Event_SlowTime() {
    Engine::Time::SetTimeScale(0.1f);
}

void UltimateSkillPanel::Event_ResetTime() {
    Engine::Time::SetTimeScale(1);
}

// Leaves the time scale alone: after Event_SlowTime, Event_ResetTime must also run or the game
// stays at a tenth of its speed.
void UltimateSkillPanel::Event_OnClose() {
    gameObject()->SetActive(false);
}

}  // namespace UI
