/*
 * Dresses the defeat screen once, then starts a routine that fills the progress bar from the
 * hero's position; the two buttons leave for another scene. The overtime flag is read only in
 * Start, so it has to be set before the panel's first frame.
 */
#include "Scripts/UI/DefeatPanel.h"

#include <algorithm>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Graphics.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Entities/EndPoint.h"
#include "Scripts/Enumerations/GameScene.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/UI/SuperProgressBar.h"

namespace UI {

RR_REGISTER(DefeatPanel, Engine::Behaviour) {
    RR_FIELD(imageDefeat);
    RR_FIELD(overtimeSprite);
    RR_FIELD(progressBar);
    RR_METHOD(OnClick_Back);
    RR_METHOD(OnClick_Restart);
}

using Enumerations::GameScene;
using Enumerations::GameSceneExtensions;

void DefeatPanel::Start() {
    if (_isOvertime)
        if (Engine::UIImage* image = imageDefeat.Get()) {
            image->sprite = overtimeSprite;
            image->color = {0.5f, 0.5f, 0.5f, 1};
        }
    StartRoutine(ShowProgress());
}

Engine::Routine DefeatPanel::ShowProgress() {
    // Counted in real time because game time stands still while the panel is up.
    co_await Engine::Wait::RealSeconds(0.5f);
    Stage::StageAsset* stage = Core::GamingManager::UsingStage();
    // On a boss stage the bar is never set.
    if (stage && stage->isBossStage) co_return;
    Core::GamingManager* gm = Core::GamingManager::Instance();
    Entities::Creature* hero = gm ? gm->Hero() : nullptr;
    Entities::EndPoint* end = Entities::EndPoint::Instance();
    SuperProgressBar* bar = progressBar.Get();
    if (!hero || !end || !bar) co_return;
    const float endX = end->transform().Position().x;
    // Distance counts from x = 0: a hero at 30 with the end at 120 gives 0.25. An end at 0 counts
    // as complete instead of dividing by zero.
    const float ratio = endX != 0 ? hero->transform().Position().x / endX : 1.f;
    bar->SetAnimatedProgress(std::clamp(ratio, 0.f, 1.f));
}

void DefeatPanel::OnClick_Back() {
    if (Engine::World* w = gameObject()->world()) w->LoadScene(GameSceneExtensions::Name(GameScene::Chapter));
    // Undoes the stopped time, also when there is no world to load a scene in.
    Engine::Time::SetTimeScale(1);
}

void DefeatPanel::OnClick_Restart() {
    if (Engine::World* w = gameObject()->world()) w->LoadScene(GameSceneExtensions::Name(GameScene::Gaming));
    Engine::Time::SetTimeScale(1);
}

}  // namespace UI
