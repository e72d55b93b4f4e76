/*
 * Requests its clip's samples in Awake and, when fired, passes either a fade-out or the clip to
 * the audio manager; without a manager, firing does nothing.
 */
#include "Scripts/Triggers/BGMTrigger.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Scripts/Core/AudioManager.h"

namespace Triggers {

RR_REGISTER(BGMTrigger, TriggerBase) {
    RR_FIELD(bgm);
    RR_FIELD(mute);
}

bool BGMTrigger::CheckData(std::string& field, std::string& problem) const {
    if (mute || bgm) return true;
    field = "bgm";
    problem = "not set; the trigger needs the music to play (or \"mute\")";
    return false;
}

void BGMTrigger::Awake() {
    TriggerBase::Awake();
    // A clip that is already loaded, for instance by another trigger that names it, is not loaded
    // again.
    if (bgm && !bgm->IsAudioDataLoaded()) bgm->LoadAudioData();
}

void BGMTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    Core::AudioManager* audio = Core::AudioManager::Instance();
    if (!audio) return;
    // Muting wins: with both fields set, the clip is not handed over.
    if (mute) {
        audio->FadeMuteBGM();
        return;
    }
    audio->SetBGM(bgm);
    audio->VocalBGM();
}

}  // namespace Triggers
