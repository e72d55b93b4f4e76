#pragma once
// Checks a stage's map for what its pieces' registrations cannot declare: every trigger needs an area to
// run into (a box collider, unless it fires by itself) and data that names what it acts on
// (TriggerBase::CheckData). A trigger without them would never fire or would do nothing, so the stage is
// refused with a message naming the stage file, the object, the component and the field instead. The
// colliders that ground pieces need are declared by the pieces and checked as the map loads.
#include <string>

namespace Stage {

class StageAsset;

class StageMapCheck {
public:
    // False with "<stage file>: map "<template>", object "<path>": ..." for the first fault found.
    static bool Check(const StageAsset& stage, std::string& error);
};

}  // namespace Stage
