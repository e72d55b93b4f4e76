#pragma once
// The key of a skill written on its button for play with keys, kept up with the key dialog; phones (and
// --touch) have no keys to show, so the hint goes on creation.
#include "Engine/Core/Behaviour.h"
#include "Engine/Input/KeyCode.h"
#include "Scripts/Enumerations/GuideType.h"

namespace Engine {
class UIText;
}

namespace UI {

class SkillKeyHint : public Engine::Behaviour {
    RR_TYPE(SkillKeyHint)
public:
    Engine::Ref<Engine::UIText> text;
    Enumerations::GuideType skill = Enumerations::GuideType::WeaponSkill;  // or UltimateSkill

    void Awake() override;
    void Update() override;

private:
    bool _shown = false;
    Engine::KeyCode _shownKey{};
};

}  // namespace UI
