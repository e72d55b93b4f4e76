/*
 * Registers the camps' text names; each number must match the enum.
 */
#include "Scripts/Enumerations/Camp.h"

#include "Engine/Core/Register.h"

namespace Enumerations {

RR_ENUM_NAMES(Camp, {{"Plant", 0}, {"Zombie", 1}, {"Environment", 2}});

}  // namespace Enumerations
