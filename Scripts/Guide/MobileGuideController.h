#pragma once
// The phone guide: a ring drawn round the on-screen button of the taught ability; pressing that button
// (its own command runs first) ends the guide.
#include "Engine/Core/GameObject.h"
#include "Scripts/Guide/GuideController.h"

namespace Engine {
class RectTransform;
}
namespace UI {
class InstantButton;
}

namespace Guide {

class MobileGuideController : public GuideController {
    RR_TYPE(MobileGuideController)
public:
    // The ring template is drawn for a button this wide; it is scaled to the button it rings.
    static constexpr float BaseSize = 160.0f;

    Engine::Ref<Engine::RectTransform> leftControlButton;   // dive
    Engine::Ref<Engine::RectTransform> rightControlButton;  // jump
    Engine::Ref<Engine::RectTransform> weaponSkillButton;
    Engine::Ref<Engine::RectTransform> ultimateSkillButton;
    Engine::Ref<Engine::GameObject> guideCircle;  // the ring's template

    bool IsMobileGuider() const override { return true; }
    Engine::RectTransform* GetGuideTarget(Enumerations::GuideType type) const;
    Engine::GameObject* GuidingCircle() const { return _guidingCircle.Get(); }

protected:
    void OnStartGuide(Enumerations::GuideType type) override;
    void OnStopGuide() override;

private:
    Engine::Ref<Engine::GameObject> _guidingCircle;
    Engine::Ref<UI::InstantButton> _ringedButton;
    int _listener = 0;
};

}  // namespace Guide
