#pragma once
// The hero's action module: carries out moves when input or a stage element asks. Actions do not check
// whether they are allowed; the input module decides that.
#include "Engine/Core/Math.h"
#include "Scripts/Character/CharacterBehaviour.h"

namespace Entities {
class Land;
}

namespace Character {

class CharacterActionController : public CharacterBehaviour {
    RR_TYPE(CharacterActionController)
public:
    void Jump();
    void MultiJump();
    void Dive();
    void QuickDrop();
    void JumpOffBoard();
    void FlipDown();
    void FlipUp();
    // Launches the hero with `velocity`, held without gravity for `velocityLockTime`; the camera follows
    // `focusLand` (may be none) during the flight.
    void Bounce(Engine::Vec2 velocity, float velocityLockTime, Entities::Land* focusLand);
};

}  // namespace Character
