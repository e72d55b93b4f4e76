#pragma once
// Animator state names of the hero's moves, and which moves count as running.
#include <string_view>

#include "Scripts/Character/CharacterAnimation.h"

namespace Character {

class CharacterAnimationExtensions {
public:
    // The animator state of a move; empty for RunDown (the animator enters it by itself) and for values
    // beyond the last move.
    static std::string_view GetAnimationName(CharacterAnimation animation);
    // Run, RunDown, Dive, Slide and Roll: the moves in which the hero keeps to the ground under it.
    static bool IsRunningState(CharacterAnimation animation);
};

}  // namespace Character
