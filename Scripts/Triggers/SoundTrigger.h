#pragma once
// Plays a sound at the trigger's place, once per firing.
#include "Scripts/Triggers/TriggerBase.h"

namespace Engine {
class AudioClip;
}

namespace Triggers {

class SoundTrigger : public TriggerBase {
    RR_TYPE(SoundTrigger)
public:
    Engine::AudioClip* sound = nullptr;

    bool CheckData(std::string& field, std::string& problem) const override;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
