#pragma once

namespace Enumerations {

// What a tutorial prompt teaches; also the action whose key the key dialog is capturing (TextOnly: none).
enum class GuideType : int {
    TextOnly = 0,
    Dive = 1,
    Jump = 2,
    WeaponSkill = 3,
    UltimateSkill = 4,
    Swipe = 5,
};

}  // namespace Enumerations
