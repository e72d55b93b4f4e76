/*
 * Turns the hero's entry into an unlocked ability, a guide and a prompt, then waits for the hero
 * to run past. OnCharacterTrigger sets _active for teaching kinds alone, and Update does nothing
 * until it is set. Desktop prompts pass through translation and key replacement before they reach
 * the subtitle line.
 */
#include "Scripts/Guide/GuideTrigger.h"

#include <algorithm>
#include <regex>

#include "Engine/Core/Register.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/UI/Localization.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Guide/GuideController.h"
#include "Scripts/Player/GameButtons.h"
#include "Scripts/UI/Dialogs/KeySettingDialog.h"
#include "Scripts/UI/Subtitle.h"
#include "Scripts/UI/SwipeGuider.h"

namespace Guide {

using Enumerations::GuideType;

RR_REGISTER(GuideTrigger, Triggers::TriggerBase) {
    RR_FIELD(guideType);
    RR_FIELD(guideTextPC);
    RR_FIELD(guideTextMobile);
    RR_FIELD(slowTime);
    RR_FIELD(keepTimeSlowing);
}

bool GuideTrigger::IsTeaching() const {
    // Excludes the two kinds without an ability, so a kind added to the enumeration counts as
    // teaching by default.
    return guideType != GuideType::TextOnly && guideType != GuideType::Swipe;
}

void GuideTrigger::Awake() {
    TriggerBase::Awake();
    _collider = GetComponent<Engine::BoxCollider2D>();
}

void GuideTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    if (IsTeaching()) {
        if (GuideController* controller = GuideController::Instance())
            controller->StartGuide(guideType, slowTime, keepTimeSlowing);
        else
            // A scene without a guide still lets the hero use what the course expects of it.
            GuideController::UnlockAbility(guideType);
        // Set without a controller too; if there is still none when the hero has passed, Update
        // just clears it.
        _active = true;
    }
    if (guideType == GuideType::Swipe)
        if (UI::SwipeGuider* swipe = UI::SwipeGuider::Instance()) swipe->gameObject()->SetActive(true);
    ShowGuideText();
}

void GuideTrigger::ShowGuideText() const {
    if (Engine::Input::IsMobilePlatform()) {
        if (!guideTextMobile.empty()) UI::Subtitle::Show(guideTextMobile, TextSeconds);
    } else if (!guideTextPC.empty()) {
        UI::Subtitle::Show(DesktopText(), TextSeconds);
    }
}

std::string GuideTrigger::DesktopText() const {
    // Translated first, so the translation's own key tags take the bound key too.
    std::string text(Engine::Localization::Lookup(guideTextPC));
    // A text-only prompt teaches no ability and so has no bound key to insert; its key tags stay
    // as written.
    return guideType == GuideType::TextOnly ? text : ReplaceKey(text);
}

std::string GuideTrigger::ReplaceKey(const std::string& text) const {
    // Static, so the pattern is compiled once. Its lazy group stops at the nearest closing tag:
    // two tagged keys in one prompt are replaced separately, and the words between them survive.
    static const std::regex pattern(KeyPattern);
    return std::regex_replace(text, pattern, "<style=Key>" + GetKeyName() + "</style>");
}

std::string GuideTrigger::GetKeyName() const {
    return UI::Dialogs::KeySettingDialog::GetKeyName(Player::GameButtons::KeyOf(guideType));
}

void GuideTrigger::Update() {
    if (!_active) return;
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    // With no current hero the flag stays set, and the check resumes once there is one.
    if (!hero) return;
    const float ownX = transform().Position().x;
    float right = ownX + 1;
    // The limit is at least one unit right of the object: at x 20, a box ending at 20.5 gives 21
    // and one ending at 23 gives 23.
    if (Engine::BoxCollider2D* box = _collider.Get()) right = std::max(right, box->Bounds().Max().x);
    if (hero->transform().Position().x <= right) return;
    // Ends the guide also after the player has acted: the slow-down stops again and the speed comes back.
    if (GuideController* controller = GuideController::Instance()) controller->StopGuide();
    _active = false;
}

}  // namespace Guide
