#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace VisualEffects {

// On the first frame, puts behind the ground every leaf whose collider overlaps a box of `size` at the
// object's position + `offset`, turned with the object.
class PutLeafBrunchBack : public Engine::Behaviour {
    RR_TYPE(PutLeafBrunchBack)
public:
    static constexpr int MaxLeaves = 128;

    Engine::Vec2 size{1, 1};
    Engine::Vec2 offset;

    void Start() override;
};

}  // namespace VisualEffects
