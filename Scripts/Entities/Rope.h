#pragma once
// A thin horizontal line the hero runs on, on top or hanging under it. Its edge collider is a trigger
// from the rope's own position to (length, 0). A hero below the rope within its span is pulled up onto it.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class EdgeCollider2D;
}

namespace Entities {

class Rope : public Engine::Behaviour {
    RR_TYPE(Rope)
public:
    void Awake() override;
    void FixedUpdate() override;

private:
    float Length() const;

    Engine::Ref<Engine::EdgeCollider2D> _collider;
};

}  // namespace Entities
