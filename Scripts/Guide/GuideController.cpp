#include "Scripts/Guide/GuideController.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Scripts/Character/CharacterInputController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Guide {

using Enumerations::GuideType;

RR_REGISTER(GuideController, Engine::Behaviour) {
    RR_METHOD(StopGuide);
}

bool GuideController::MatchesPlatform() const {
    return IsMobileGuider() == Engine::Input::IsMobilePlatform();
}

void GuideController::Awake() {
    if (!MatchesPlatform()) gameObject()->world()->Destroy(this);
}

void GuideController::OnEnable() {
    // The controller of the other platform is on its way out and must not become the instance.
    if (MatchesPlatform()) SingleBehaviour::OnEnable();
}

void GuideController::StartGuide(GuideType type, bool slowTime, bool keepTimeSlowing) {
    _keepTimeSlowing = keepTimeSlowing;
    UnlockAbility(type);
    OnStartGuide(type);
    if (slowTime) StartRoutine(FadeSlowTime());
}

void GuideController::UnlockAbility(GuideType type) {
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    Character::CharacterInputController* input = hero ? hero->InputModule() : nullptr;
    if (!input) return;
    switch (type) {
        case GuideType::Dive:
            input->DiveLocked = false;
            break;
        case GuideType::Jump:
            input->JumpLocked = false;
            break;
        case GuideType::WeaponSkill:
            input->WeaponSkillLocked = false;
            break;
        case GuideType::UltimateSkill:
            input->UltimateSkillLocked = false;
            break;
        default:
            break;
    }
}

void GuideController::StopGuide() {
    OnStopGuide();
    ResetTimeScale();
}

void GuideController::ResetTimeScale() {
    StopAllRoutines();
    if (!_keepTimeSlowing) Engine::Time::SetTimeScale(1);
}

Engine::Routine GuideController::FadeSlowTime() {
    // In 32-bit steps the counter goes 1.0, 0.9, ... 0.2 and then just under 0.1, which ends the loop:
    // the game settles at 0.2, not 0.1. It only ever lowers the time scale.
    for (float f = 1.0f; f >= LowestStep; f -= StepSize) {
        if (Engine::Time::TimeScale() > f) Engine::Time::SetTimeScale(f);
        co_await Engine::Wait::RealSeconds(StepTime);
    }
}

}  // namespace Guide
