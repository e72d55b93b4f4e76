#pragma once
// The crowd put on the Meadow stage by the crowd benchmark and the window frame probe: 200 pea shooters
// and 500 projectiles in flight on top of a real run.
#include <cstdint>

namespace Engine {
class World;
}

namespace Bench {

// Extra objects put into the stage after it is built; counts what is alive.
struct Crowd {
    int enemies = 0, projectiles = 0;  // to add
    int enemiesAlive = 0, projectilesAlive = 0, projectilesMin = 1 << 30;
    // Where every projectile was, once a second, folded into one number: a change that must not change
    // the game can be checked against the figure before it.
    uint32_t fingerprint = 2166136261u;
};

// 200 pea shooters spitting on a shelf above the course (out of the hero's reach) and projectiles
// flying over it, half of them homing: the behaviours' cost on top of a real run.
void Populate(Engine::World& world, Crowd& crowd);
// Counts what is alive and folds the projectiles' places into the fingerprint.
void CountCrowd(const Engine::World& world, Crowd& crowd);

}  // namespace Bench
