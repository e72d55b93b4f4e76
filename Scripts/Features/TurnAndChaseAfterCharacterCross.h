#pragma once
// A plant that lets the hero pass, then turns about and runs after it: once the hero is more than
// turnDistance past it (in the way it faces on creation) it plays "Run", faces the other way, moves at
// runSpeed and is removed lifeAfterTurn seconds later. Acts once: the component then removes itself.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class Animator;
class Rigidbody2D;
}  // namespace Engine

namespace Features {

class TurnAndChaseAfterCharacterCross : public Engine::Behaviour {
    RR_TYPE(TurnAndChaseAfterCharacterCross)
public:
    float turnDistance = 5;
    float runSpeed = 8;
    float lifeAfterTurn = 5;  // seconds

    void Awake() override;
    void Update() override;

private:
    float _initialDirection = 1;  // the local scale x on creation: +1 or -1
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
};

}  // namespace Features
