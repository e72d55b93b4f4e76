#pragma once
// A power-up orb: when the hero itself touches it (a mount does not), a copy of `addition` is attached
// to the hero at its centre, `pickUpEffect` appears where the orb was, and the orb goes.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class Collider2D;
}

namespace Entities {

class PropOrb : public Engine::Behaviour {
    RR_TYPE(PropOrb)
public:
    Engine::Ref<Engine::GameObject> addition;      // 附加物
    Engine::Ref<Engine::GameObject> pickUpEffect;  // 拾取特效

    void OnTriggerEnter2D(Engine::Collider2D* other) override;
};

}  // namespace Entities
