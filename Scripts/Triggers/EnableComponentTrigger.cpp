/*
 * Switches on an animator, an audio source or both on a single object. The data check and the
 * firing both find that object through Target(), so what was checked is chosen by the same rule as
 * what is switched.
 */
#include "Scripts/Triggers/EnableComponentTrigger.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Register.h"

namespace Triggers {

RR_REGISTER(EnableComponentTrigger, TriggerBase) {
    RR_FIELD(target);
    RR_FIELD(enableAnimator);
    RR_FIELD(enableAudioSource);
}

Engine::GameObject* EnableComponentTrigger::Target() const {
    Engine::GameObject* t = target.Get();
    return t ? t : gameObject();
}

bool EnableComponentTrigger::CheckData(std::string& field, std::string& problem) const {
    const Engine::GameObject* t = Target();
    // Preset for the missing-component problems below: a named target is reported as the field at
    // fault.
    field = target ? "target" : "enableAnimator";
    const std::string who = "\"" + t->Name() + "\"";
    // Here the flags are at fault and not the object, so the preset field is replaced.
    if (!enableAnimator && !enableAudioSource) {
        field = "enableAnimator";
        problem = "neither it nor \"enableAudioSource\" is set; the trigger would switch nothing on";
        return false;
    }
    // Only a component whose flag is set is required; an object with just an Animator passes while
    // `enableAudioSource` is off.
    if (enableAnimator && !t->GetComponent<Engine::Animator>()) {
        problem = who + " has no Animator to switch on";
        return false;
    }
    if (enableAudioSource && !t->GetComponent<Engine::AudioSource>()) {
        problem = who + " has no AudioSource to switch on";
        return false;
    }
    return true;
}

void EnableComponentTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    Engine::GameObject* t = Target();
    // The components are looked up again at the firing, and a missing one is skipped without
    // holding back the other.
    if (enableAnimator)
        if (auto* animator = t->GetComponent<Engine::Animator>()) animator->SetEnabled(true);
    if (enableAudioSource)
        if (auto* source = t->GetComponent<Engine::AudioSource>()) source->SetEnabled(true);
}

}  // namespace Triggers
