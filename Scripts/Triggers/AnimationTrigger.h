#pragma once
// Starts animations of the stage (and of the hero): each named animator is enabled, set to `speed` and
// plays the state `animation` on `layer`; each named clip player is enabled and plays the clip
// `animation`. An empty `animation` only enables them and sets the speed.
#include <string>
#include <vector>

#include "Scripts/Triggers/TriggerBase.h"

namespace Engine {
class Animation;
class Animator;
}  // namespace Engine

namespace Triggers {

class AnimationTrigger : public TriggerBase {
    RR_TYPE(AnimationTrigger)
public:
    bool animateCharacter = false;  // the animator on the hero's own object
    Engine::Ref<Engine::Animator> target;
    std::vector<Engine::Ref<Engine::Animator>> targets;
    Engine::Ref<Engine::Animation> _target;  // a simple clip player
    std::vector<Engine::Ref<Engine::Animation>> _targets;
    std::string animation;  // a state of the animators, a clip of the clip players
    float speed = 1;        // animators only
    int layer = 0;          // animators only

    bool CheckData(std::string& field, std::string& problem) const override;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;

private:
    void AnimateForAnimator(Engine::Animator* animator) const;
    void AnimateForAnimation(Engine::Animation* anima) const;
};

}  // namespace Triggers
