#pragma once
// The finish line of a stage that is not a boss stage; it sits in the stage's map. Only its world
// position counts: the stage is won once the hero's x passes it (in the direction of its sign).
#include "Scripts/Utils/SingleBehaviour.h"

namespace Entities {

class EndPoint : public Utils::SingleBehaviour<EndPoint> {
    RR_TYPE(EndPoint)
};

}  // namespace Entities
