/*
 * Puts the error message into the label, activates the panel and freezes game time; the button
 * undoes the freeze and leaves for the main scene.
 */
#include "Scripts/UI/StageErrorPanel.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Localization.h"
#include "Engine/UI/Text.h"
#include "Scripts/Enumerations/GameScene.h"

namespace UI {

RR_REGISTER(StageErrorPanel, Engine::Behaviour) {
    RR_FIELD(text);
    RR_METHOD(OnClick_Main);
}

void StageErrorPanel::Show(const std::string& message) {
    if (Engine::UIText* t = text.Get())
        t->SetText(Engine::Localization::Format("关卡无法载入\n{0}", {message}));
    gameObject()->SetActive(true);
    Engine::Time::SetTimeScale(0);
}

void StageErrorPanel::OnClick_Main() {
    // Show set the global time scale to 0, so it goes back to 1 before the main scene loads.
    Engine::Time::SetTimeScale(1);
    if (Engine::World* w = gameObject()->world())
        w->LoadScene(Enumerations::GameSceneExtensions::Name(Enumerations::GameScene::Main));
}

}  // namespace UI
