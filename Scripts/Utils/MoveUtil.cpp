#include "Scripts/Utils/MoveUtil.h"

#include <cmath>

namespace Utils {

float MoveUtil::MoveTowards(float current, float target, float step) {
    if (step >= std::fabs(target - current)) return target;
    return current + (target > current ? step : -step);
}

Engine::Vec2 MoveUtil::MoveTowards(Engine::Vec2 current, Engine::Vec2 target, float step) {
    Engine::Vec2 d = target - current;
    float distance = d.Magnitude();
    if (step >= distance) return target;
    // Too close to have a direction: stay put rather than divide by almost nothing.
    if (distance <= 0.00001f) return current;
    return current + d * (step / distance);
}

}  // namespace Utils
