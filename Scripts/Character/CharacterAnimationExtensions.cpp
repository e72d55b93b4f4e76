/*
 * Holds three hand-kept tables over the hero's moves: the registered enum names with their
 * numbers, the animator state to play for a move, and a bit mask that picks the running moves. The
 * first two agree except for RunDown, which has a registered name but an empty state name. Nothing
 * ties them together, so a new move has to be entered in each one it concerns.
 */
#include "Scripts/Character/CharacterAnimationExtensions.h"

#include "Engine/Core/Register.h"

namespace Character {

// The numbers must equal those of the enum, since they are written out here and not taken from it.
RR_ENUM_NAMES(CharacterAnimation, {{"Run", 0},
                                   {"RunDown", 1},
                                   {"Jump", 2},
                                   {"Flip", 3},
                                   {"Drop", 4},
                                   {"Balance", 5},
                                   {"Dive", 6},
                                   {"Slide", 7},
                                   {"FlipDown", 8},
                                   {"FlipUp", 9},
                                   {"Bounce", 10},
                                   {"Roll", 11},
                                   {"Idle", 12},
                                   {"Ride", 13},
                                   {"Death", 14},
                                   {"Pull", 15},
                                   {"IdleHolding", 16},
                                   {"GetUp", 17}});

std::string_view CharacterAnimationExtensions::GetAnimationName(CharacterAnimation animation) {
    switch (animation) {
        case CharacterAnimation::Run:
            return "Run";
        case CharacterAnimation::RunDown:
            return "";
        case CharacterAnimation::Jump:
            return "Jump";
        case CharacterAnimation::Flip:
            return "Flip";
        case CharacterAnimation::Drop:
            return "Drop";
        case CharacterAnimation::Balance:
            return "Balance";
        case CharacterAnimation::Dive:
            return "Dive";
        case CharacterAnimation::Slide:
            return "Slide";
        case CharacterAnimation::FlipDown:
            return "FlipDown";
        case CharacterAnimation::FlipUp:
            return "FlipUp";
        case CharacterAnimation::Bounce:
            return "Bounce";
        case CharacterAnimation::Roll:
            return "Roll";
        case CharacterAnimation::Idle:
            return "Idle";
        case CharacterAnimation::Ride:
            return "Ride";
        case CharacterAnimation::Death:
            return "Death";
        case CharacterAnimation::Pull:
            return "Pull";
        case CharacterAnimation::IdleHolding:
            return "IdleHolding";
        case CharacterAnimation::GetUp:
            return "GetUp";
    }
    // Reached only by a number cast to the enum that matches no case. The switch has no default,
    // so a compiler can warn when a new move is left out.
    return "";
}

// Bit n of the mask stands for move n. Slide is 7: 0x8C3 >> 7 is 17, which is odd, so true; Jump
// is 2: 0x8C3 >> 2 is 560, which is even, so false. The range test comes first because a shift by
// a negative or too large count is undefined. A running move numbered above 11 needs both the mask
// and the bound changed.
bool CharacterAnimationExtensions::IsRunningState(CharacterAnimation animation) {
    int v = static_cast<int>(animation);
    // Bits of Run, RunDown, Dive, Slide and Roll.
    return v >= 0 && v <= 11 && ((0x8C3 >> v) & 1) != 0;
}

}  // namespace Character
