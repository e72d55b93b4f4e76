#pragma once
// Changes the music: another clip starts from its beginning (the clip already playing goes on), at full
// volume; or, muting, the music fades out. The clip's samples are decoded on creation, so the switch does
// not wait for them.
#include "Scripts/Triggers/TriggerBase.h"

namespace Engine {
class AudioClip;
}

namespace Triggers {

class BGMTrigger : public TriggerBase {
    RR_TYPE(BGMTrigger)
public:
    Engine::AudioClip* bgm = nullptr;  // not used when muting
    bool mute = false;

    bool CheckData(std::string& field, std::string& problem) const override;
    void Awake() override;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
