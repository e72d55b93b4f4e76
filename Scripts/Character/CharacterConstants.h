#pragma once
// The numbers that define the hero's jump, fall and dive. The jump is tuned by its height and its time in
// the air; gravity and speeds follow from those two, so changing one keeps the others consistent.
#include <cmath>

namespace Character {

class CharacterConstants {
    static constexpr float OneJumpHeight = 10.f / 3.f;
    static constexpr float MultiJumpHeight = 7.f / 3.f;

public:
    static constexpr float OneJumpToLandTime = 0.7f;
    static constexpr float DefaultRunSpeed = 10;
    // Up speed and gravity of a parabola that rises OneJumpHeight and lands after OneJumpToLandTime.
    static constexpr float JumpSpeed = 4 * OneJumpHeight / OneJumpToLandTime;  // 19.047619
    static constexpr float Gravity =
        8 * OneJumpHeight / (OneJumpToLandTime * OneJumpToLandTime);  // 54.421768
    // The speed that rises MultiJumpHeight against Gravity (15.936381).
    static inline const float MultiJumpSpeed = std::sqrt(2 * Gravity * MultiJumpHeight);
    static constexpr float OneDiveTime = 0.5f;
    static constexpr float MaxDiveSpeedScale = 1.5f;
    static constexpr float MaxDropSpeed = 30;
    static constexpr float BounceForceLostSpeed = 60;
    static constexpr float MaxRage = 100;
};

}  // namespace Character
