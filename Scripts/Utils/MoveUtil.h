#pragma once
#include "Engine/Core/Math.h"

namespace Utils {

// Steps a value or a point towards a target without overshooting it.
struct MoveUtil {
    static float MoveTowards(float current, float target, float step);
    static Engine::Vec2 MoveTowards(Engine::Vec2 current, Engine::Vec2 target, float step);
};

}  // namespace Utils
