/*
 * Asks the audio manager to play one clip at the trigger's position when fired, and stays silent
 * when there is no manager.
 */
#include "Scripts/Triggers/SoundTrigger.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Scripts/Core/AudioManager.h"

namespace Triggers {

RR_REGISTER(SoundTrigger, TriggerBase) {
    RR_FIELD(sound);
}

// Reports an unset clip, since a firing would otherwise pass null to the manager.
bool SoundTrigger::CheckData(std::string& field, std::string& problem) const {
    if (sound) return true;
    field = "sound";
    problem = "not set; the trigger needs a sound to play";
    return false;
}

void SoundTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    if (Core::AudioManager* audio = Core::AudioManager::Instance())
        audio->PlaySound(sound, transform().Position(), 1, false, 0);
}

}  // namespace Triggers
