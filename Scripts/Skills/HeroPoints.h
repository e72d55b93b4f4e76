#pragma once
// Where the skills place things relative to the hero.
#include "Engine/Core/Math.h"

namespace Character {
class ZombieCharacter;
}

namespace Skills::HeroPoints {

// The hero's x at the height of the surface it last stood on; its own height without its state module.
Engine::Vec2 BasePoint(const Character::ZombieCharacter& hero);

}  // namespace Skills::HeroPoints
