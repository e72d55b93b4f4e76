#include "Scripts/UI/StageProgressBar.h"

#include "Engine/Core/Register.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphics.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Entities/EndPoint.h"

namespace UI {

RR_REGISTER(StageProgressBar, Engine::Behaviour) {
    RR_FIELD(progress);
    RR_FIELD(head);
}

void StageProgressBar::Start() {
    if (Entities::EndPoint* end = Entities::EndPoint::Instance()) _endX = end->transform().Position().x;
}

void StageProgressBar::Update() {
    Core::GamingManager* gm = Core::GamingManager::Instance();
    Entities::Creature* hero = gm ? gm->Hero() : nullptr;
    if (!hero) return;
    if (!hero->IsAlive()) SetEnabled(false);  // this frame's update still runs
    Engine::UIImage* image = progress.Get();
    if (!image) return;
    // The image keeps its fill within 0..1, and the marker sits at the end of what is shown: it stays on
    // the bar before the start and past the finish.
    image->SetFillAmount(hero->transform().Position().x / _endX);
    if (Engine::RectTransform* h = head.Get())
        if (auto* rect = image->GetComponent<Engine::RectTransform>())
            h->anchoredPosition = {image->FillAmount() * rect->Width(), 0};
}

}  // namespace UI
