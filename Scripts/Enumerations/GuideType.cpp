/*
 * Registers the guide types' text names; each number must match the enum.
 */
#include "Scripts/Enumerations/GuideType.h"

#include "Engine/Core/Register.h"

namespace Enumerations {

RR_ENUM_NAMES(
    GuideType,
    {{"TextOnly", 0}, {"Dive", 1}, {"Jump", 2}, {"WeaponSkill", 3}, {"UltimateSkill", 4}, {"Swipe", 5}});

}  // namespace Enumerations
