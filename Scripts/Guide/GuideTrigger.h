#pragma once
// A tutorial prompt placed along the course. A teaching kind (dive, jump, the two skills) unlocks its
// ability and starts the guide, which may slow the game down until the player acts or the hero has run
// past the trigger; every kind shows its prompt on the subtitle line, the swipe kind also the swipe hint.
// A desktop prompt names the key bound now: whatever stands between <style=Key> and </style> is replaced.
#include <string>

#include "Scripts/Enumerations/GuideType.h"
#include "Scripts/Triggers/TriggerBase.h"

namespace Guide {

class GuideTrigger : public Triggers::TriggerBase {
    RR_TYPE(GuideTrigger)
public:
    static constexpr const char* KeyPattern = "<style=Key>(.*?)</style>";
    static constexpr float TextSeconds = 1.5f;

    Enumerations::GuideType guideType = Enumerations::GuideType::TextOnly;
    std::string guideTextPC;
    std::string guideTextMobile;
    bool slowTime = true;
    bool keepTimeSlowing = false;

    // A teaching guide this trigger started that the hero has not yet run past.
    bool Active() const { return _active; }

    void Awake() override;
    void Update() override;

    // The prompt of this platform on the subtitle line (nothing for an empty one).
    void ShowGuideText() const;
    // The desktop prompt as shown: translated, then the key placeholders filled with GetKeyName().
    std::string DesktopText() const;
    std::string ReplaceKey(const std::string& text) const;
    // The key bound to the taught ability, named as the key dialog names it ("None" for other kinds).
    std::string GetKeyName() const;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;

private:
    bool IsTeaching() const;

    Engine::Ref<Engine::BoxCollider2D> _collider;
    bool _active = false;
};

}  // namespace Guide
