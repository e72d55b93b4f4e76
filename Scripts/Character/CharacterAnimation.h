#pragma once
// The hero's moves. The current move doubles as the hero's mode: movement and input branch on it.
// The numbers are stored in data (animator events, triggers): never renumber.
namespace Character {

enum class CharacterAnimation : int {
    Run = 0,
    RunDown = 1,  // upside down under a rope; entered only through the animator
    Jump = 2,
    Flip = 3,
    Drop = 4,
    Balance = 5,
    Dive = 6,
    Slide = 7,
    FlipDown = 8,
    FlipUp = 9,
    Bounce = 10,
    Roll = 11,
    Idle = 12,
    Ride = 13,
    Death = 14,
    Pull = 15,
    IdleHolding = 16,
    GetUp = 17,
};

}  // namespace Character
