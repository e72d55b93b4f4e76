#pragma once
// Checks a stage's map for the partners its ground pieces cannot work without: every land and floating
// board needs its box collider, every rope its edge collider, every bounce gate and pickup a collider of
// some kind. A piece without one would run silently wrong (a land of length 0, a coin never collected),
// so the stage is refused with a message naming the stage file and the object instead. The same goes for
// behaviours: a shooter or spawner without its projectile or ball (or whose animation never calls it), a
// mover without a body, a trigger-driven prop without a collider, a clip event no component answers; the
// templates those behaviours copy are checked too.
#include <string>

namespace Stage {

class StageAsset;

class StageMapCheck {
public:
    // False with "<stage file>: map "<template>", object "<path>": ..." for the first fault found.
    static bool Check(const StageAsset& stage, std::string& error);
};

}  // namespace Stage
