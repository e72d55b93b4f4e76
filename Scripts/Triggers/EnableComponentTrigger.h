#pragma once
// Switches on the animator or the sound source of an object (its own when no target is set): a prop that
// starts moving or sounding when the hero comes by. Nothing is ever switched off.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class EnableComponentTrigger : public TriggerBase {
    RR_TYPE(EnableComponentTrigger)
public:
    Engine::Ref<Engine::GameObject> target;
    bool enableAnimator = false;
    bool enableAudioSource = false;

    // `target`, else the trigger's own object.
    Engine::GameObject* Target() const;

    bool CheckData(std::string& field, std::string& problem) const override;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
