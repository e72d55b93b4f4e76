#pragma once
// Checks a stage's map for what its pieces' registrations cannot declare, so that nothing runs silently
// wrong: every trigger needs an area to run into (a box collider, unless it fires by itself) and data that
// names what it acts on (TriggerBase::CheckData); a shooter or spawner needs its projectile or ball (and
// an animation that calls it), a mover a body, a trigger-driven prop a collider, and every clip event a
// component that answers it; the templates those behaviours copy are checked too. Places and shapes Box2D
// could not take (with the map's transforms applied) are refused as well. The stage is refused with a
// message naming the stage file, the object, the component and the field. Behaviours are checked
// for the partners they work through and what their fields name (BehaviourDataCheck). The colliders that
// ground pieces need are declared by the pieces and checked as the map loads.
#include <string>

namespace Stage {

class StageAsset;

class StageMapCheck {
public:
    // False with "<stage file>: map "<template>", object "<path>": ..." for the first fault found.
    static bool Check(const StageAsset& stage, std::string& error);
};

}  // namespace Stage
