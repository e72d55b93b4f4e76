/*
 * Registers the finish line, which has no fields to load.
 */
#include "Scripts/Entities/EndPoint.h"

#include "Engine/Core/Register.h"

namespace Entities {

RR_REGISTER(EndPoint, Engine::Behaviour) {}

}  // namespace Entities
