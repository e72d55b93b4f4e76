#pragma once
// Scatters copies of decoration on their first frame: a position offset and a scale drawn between two
// bounds, either per axis or along the line between the bounds (which keeps the proportions).
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Features {

class RandomizeTransform : public Engine::Behaviour {
    RR_TYPE(RandomizeTransform)
public:
    Engine::Vec3 minPositionOffset;        // 最小坐标偏移
    Engine::Vec3 maxPositionOffset;        // 最大坐标偏移
    bool independentPositionAxis = false;  // 坐标偏移XYZ轴独立
    Engine::Vec3 minScale{1, 1, 1};        // 最小缩放
    Engine::Vec3 maxScale{1, 1, 1};        // 最大缩放
    bool independentScaleAxis = false;     // 缩放XYZ轴独立

    void Start() override;
};

}  // namespace Features
