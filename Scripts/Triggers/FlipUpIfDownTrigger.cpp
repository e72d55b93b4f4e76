/*
 * Looks at the hero's current move and acts only on the two that count as hanging, FlipDown and
 * RunDown.
 */
#include "Scripts/Triggers/FlipUpIfDownTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Triggers {

RR_REGISTER(FlipUpIfDownTrigger, TriggerBase) {}

void FlipUpIfDownTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    using Character::CharacterAnimation;
    Character::CharacterAnimationController* animation = character ? character->AnimationModule() : nullptr;
    if (!animation) return;
    const CharacterAnimation now = animation->Animation();
    // Returning here keeps any other move, and the flag set below, as they were.
    if (now != CharacterAnimation::FlipDown && now != CharacterAnimation::RunDown) return;
    animation->SetAnimation(CharacterAnimation::FlipUp);
    // Set only together with a flip, and only if the hero has a state controller; the flip itself
    // does not depend on it.
    if (auto* states = character->States()) states->NotFlipDownOnDropToRope = true;
}

}  // namespace Triggers
