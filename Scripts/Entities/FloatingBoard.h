#pragma once
// A land the hero passes through from below and stands on from above. Its collider is a trigger until the
// hero comes down onto it within its span; it turns back into a trigger when the hero leaves it or jumps
// off it.
#include "Scripts/Entities/Land.h"

namespace Entities {

class FloatingBoard : public Land {
    RR_TYPE(FloatingBoard)
public:
    // Pass-through again, so the hero falls through.
    void Release();

    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnCollisionExit2D(const Engine::Collision2D& collision) override;
};

}  // namespace Entities
