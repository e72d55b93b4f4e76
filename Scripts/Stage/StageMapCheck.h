#pragma once
// Checks a stage's map for the partners its ground pieces cannot work without: every land and floating
// board needs its box collider, every rope its edge collider, every bounce gate and pickup a collider of
// some kind. A piece without one would run silently wrong (a land of length 0, a coin never collected),
// so the stage is refused with a message naming the stage file and the object instead. Behaviours are
// held to the same: the partners they work through and what their fields name (BehaviourDataCheck).
#include <string>

namespace Stage {

class StageAsset;

class StageMapCheck {
public:
    // False with "<stage file>: map "<template>", object "<path>": ..." for the first fault found.
    static bool Check(const StageAsset& stage, std::string& error);
};

}  // namespace Stage
