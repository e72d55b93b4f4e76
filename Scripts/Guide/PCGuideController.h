#pragma once
// The desktop guide: it waits for the first press of the key bound to the taught ability.
#include "Engine/Input/KeyCode.h"
#include "Scripts/Guide/GuideController.h"

namespace Guide {

class PCGuideController : public GuideController {
    RR_TYPE(PCGuideController)
public:
    bool IsMobileGuider() const override { return false; }
    Engine::KeyCode KeyToPress() const { return _keyToPress; }
    void Update() override;

protected:
    void OnStartGuide(Enumerations::GuideType type) override;
    void OnStopGuide() override;

private:
    Engine::KeyCode _keyToPress = Engine::KeyCode::None;
    Enumerations::GuideType _type = Enumerations::GuideType::TextOnly;
};

}  // namespace Guide
