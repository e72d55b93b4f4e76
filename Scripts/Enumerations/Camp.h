#pragma once

namespace Enumerations {

// The side a creature or damage source fights for. Contact damage passes only between different camps.
enum class Camp : int {
    Plant = 0,        // the enemies
    Zombie = 1,       // the hero, its projectiles and allies
    Environment = 2,  // hazards of neither side
};

}  // namespace Enumerations
