/*
 * Plays a named animation on the hero, on Animators and on Animation players when the trigger
 * fires. CheckData goes over the same target fields as OnCharacterTrigger and looks for the name
 * in each target, since the two kinds keep it differently: an Animator as a state on a layer of
 * its controller, an Animation as one of its clips. The two Animate helpers do the playing and
 * ignore null targets.
 */
#include "Scripts/Triggers/AnimationTrigger.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Register.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Triggers/TriggerDataCheck.h"

namespace Triggers {

RR_REGISTER(AnimationTrigger, TriggerBase) {
    RR_FIELD(animateCharacter);
    RR_FIELD(target);
    RR_FIELD(targets);
    // The underscored fields take Animation players, the plain ones above take Animators; both
    // pairs may be set together.
    RR_FIELD(_target);
    RR_FIELD(_targets);
    RR_FIELD(animation);
    RR_FIELD(speed);
    RR_FIELD(layer);
}

namespace {

// Whether `animator` can play `state` on `layer`; the problem for the data check when not.
bool AnimatorPlays(const Engine::Animator& animator, const std::string& state, int layer,
                   std::string& problem) {
    const Engine::AnimatorController* c = animator.controller;
    if (!c) {
        problem = "names an Animator without a controller";
        return false;
    }
    // The range is tested before the layer is indexed below. With two layers, 0 and 1 pass while
    // -1 and 2 are refused.
    if (layer < 0 || layer >= static_cast<int>(c->layers.size())) {
        problem = "layer " + std::to_string(layer) + " is not a layer of " + c->source;
        return false;
    }
    if (c->layers[layer].FindState(state) < 0) {
        problem = "\"" + state + "\" is not a state of layer " + std::to_string(layer) + " of " + c->source;
        return false;
    }
    return true;
}

// Accepts the full name or the part after the last slash: a clip "Props/Open" answers to
// "Props/Open" and to "Open", but not to "pen". A null clip matches nothing, so empty entries in a
// clip list are passed over.
bool ClipNamed(const Engine::AnimationClip* clip, const std::string& name) {
    if (!clip) return false;
    const std::string& full = clip->Name();
    if (full == name) return true;
    const size_t slash = full.rfind('/');
    return slash != std::string::npos && full.compare(slash + 1, std::string::npos, name) == 0;
}

bool AnimationPlays(const Engine::Animation& anima, const std::string& name, std::string& problem) {
    if (ClipNamed(anima.clip, name)) return true;
    for (const Engine::AnimationClip* clip : anima.clips)
        if (ClipNamed(clip, name)) return true;
    problem = "\"" + name + "\" is not a clip of the Animation on \"" + anima.gameObject()->Name() + "\"";
    return false;
}

}  // namespace

bool AnimationTrigger::CheckData(std::string& field, std::string& problem) const {
    if (!CheckElements(targets, "targets", field, problem) ||
        !CheckElements(_targets, "_targets", field, problem))
        return false;
    // One target of any kind is enough, and the hero counts as one.
    if (!animateCharacter && !target && !_target && targets.empty() && _targets.empty()) {
        field = "target";
        problem =
            "nothing to animate: set \"target\", \"targets\", \"_target\", \"_targets\" or "
            "\"animateCharacter\"";
        return false;
    }
    // An empty name is allowed: the trigger then only enables its targets and sets the speed of
    // the Animators.
    if (animation.empty()) return true;
    // The hero's animator is not part of the stage; the stage's own are checked here.
    auto animator = [&](const Engine::Animator* a, const char* name) {
        // An unset target passes, because the test above has already made sure that something is
        // set. The helper fills `problem`; the field's name is added here, where it is known.
        if (!a || AnimatorPlays(*a, animation, layer, problem)) return true;
        field = name;
        return false;
    };
    auto player = [&](const Engine::Animation* a, const char* name) {
        if (!a || AnimationPlays(*a, animation, problem)) return true;
        field = name;
        return false;
    };
    if (!animator(target.Get(), "target") || !player(_target.Get(), "_target")) return false;
    for (const auto& a : targets)
        if (!animator(a.Get(), "targets")) return false;
    for (const auto& a : _targets)
        if (!player(a.Get(), "_targets")) return false;
    return true;
}

void AnimationTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    // The hero is null-checked because it is followed here; the other targets go to the helpers as
    // they are.
    if (animateCharacter && character) AnimateForAnimator(character->GetComponent<Engine::Animator>());
    AnimateForAnimator(target.Get());
    AnimateForAnimation(_target.Get());
    for (const auto& a : targets) AnimateForAnimator(a.Get());
    for (const auto& a : _targets) AnimateForAnimation(a.Get());
}

void AnimationTrigger::AnimateForAnimator(Engine::Animator* animator) const {
    if (!animator) return;
    // Enabled before Play, so a target that waits disabled in the map is switched on by the
    // trigger.
    animator->SetEnabled(true);
    animator->speed = speed;
    if (!animation.empty()) animator->Play(animation, layer);
}

// `speed` and `layer` have no effect on this kind of target; only the clip name is used.
void AnimationTrigger::AnimateForAnimation(Engine::Animation* anima) const {
    if (!anima) return;
    anima->SetEnabled(true);
    if (!animation.empty()) anima->Play(animation);
}

}  // namespace Triggers
