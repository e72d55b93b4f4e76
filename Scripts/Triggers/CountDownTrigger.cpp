/*
 * Hands the time limit to the gaming manager and, if asked, resets the recorder's time and moves
 * the time box. Each step checks its own instance, so a missing one does not stop the others.
 */
#include "Scripts/Triggers/CountDownTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/UI/TimingBox.h"

namespace Triggers {

RR_REGISTER(CountDownTrigger, TriggerBase) {
    RR_FIELD(time);
    RR_FIELD(resetRecorderTime);
    RR_FIELD(moveTimeBoxToCenter);
}

void CountDownTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    // `time` is passed as it is, not added to what is left.
    if (Core::GamingManager* gm = Core::GamingManager::Instance()) gm->SetRemainingTime(time);
    if (resetRecorderTime)
        if (Core::GamingRecorder* recorder = Core::GamingRecorder::Instance()) recorder->SetEscapedTime(0);
    if (moveTimeBoxToCenter)
        if (UI::TimingBox* box = UI::TimingBox::Instance()) box->MoveToCenter();
}

}  // namespace Triggers
