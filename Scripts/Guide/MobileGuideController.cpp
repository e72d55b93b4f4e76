/*
 * Marks the taught ability's button with a copy of guideCircle and makes a press on it end the
 * guide. OnStartGuide sets up ring and listener, and OnStopGuide undoes whichever of them exist,
 * so it may also run with no guide up. _ringedButton and _listener belong together: the id is used
 * only with the button that issued it.
 */
#include "Scripts/Guide/MobileGuideController.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Canvas.h"
#include "Scripts/UI/InstantButton.h"

namespace Guide {

using Enumerations::GuideType;

RR_REGISTER(MobileGuideController, GuideController) {
    RR_FIELD(leftControlButton);
    RR_FIELD(rightControlButton);
    RR_FIELD(weaponSkillButton);
    RR_FIELD(ultimateSkillButton);
    RR_FIELD(guideCircle);
}

Engine::RectTransform* MobileGuideController::GetGuideTarget(GuideType type) const {
    switch (type) {
        case GuideType::Dive:
            return leftControlButton.Get();
        case GuideType::Jump:
            return rightControlButton.Get();
        case GuideType::WeaponSkill:
            return weaponSkillButton.Get();
        case GuideType::UltimateSkill:
            return ultimateSkillButton.Get();
        default:
            // With no target no ring appears, but the base class still runs the slow-down if
            // asked.
            return nullptr;
    }
}

void MobileGuideController::OnStartGuide(GuideType type) {
    // A guide started while another one's ring is up takes its place: two rings would leave one behind
    // for good, still bound to its button.
    OnStopGuide();
    Engine::RectTransform* target = GetGuideTarget(type);
    const Engine::GameObject* circle = guideCircle.Get();
    if (!target || !circle) return;
    Engine::GameObject* ring = gameObject()->world()->Instantiate(*circle, &target->transform());
    _guidingCircle = ring;
    // Width alone sets the factor for both sides: a button 240 wide gives 1.5, so a ring of 200 by
    // 200 becomes 300 by 300.
    if (auto* r = ring->GetComponent<Engine::RectTransform>())
        r->sizeDelta = r->sizeDelta * (target->Width() / BaseSize);
    UI::InstantButton* button = target->gameObject()->GetComponentInParent<UI::InstantButton>(true);
    // The ring is already up here; without a button to listen to, it stays until StopGuide is
    // called from elsewhere, as GuideTrigger does.
    if (!button) return;
    _ringedButton = button;
    // The listener holds a reference it can test instead of a bare this, since the button may
    // outlive the controller.
    Engine::Ref<MobileGuideController> self = this;
    _listener = button->onClick.AddListener([self] {
        if (MobileGuideController* c = self.Get()) c->StopGuide();
    });
}

// On a press this runs inside the button's own onClick call and removes the very listener being
// run.
void MobileGuideController::OnStopGuide() {
    if (UI::InstantButton* button = _ringedButton.Get()) button->onClick.RemoveListener(_listener);
    _ringedButton = nullptr;
    _listener = 0;
    if (Engine::GameObject* ring = _guidingCircle.Get()) gameObject()->world()->Destroy(ring);
    _guidingCircle = nullptr;
}

}  // namespace Guide
