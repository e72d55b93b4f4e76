#pragma once
// The ghost hand: hovers at the hero joined to it by a row of eyes; a recast throws it 8 units ahead
// (it then runs along at the height above the ground the hero had when throwing), another calls it
// back, and it can be thrown again once it is back within reach. At the end a hand bomb is left ahead.
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Math.h"
#include "Scripts/Skills/UltimateSkillBase.h"

namespace Skills {

class EyeLine;

class ShadowGhostHand : public UltimateSkillBase {
    RR_TYPE(ShadowGhostHand)
public:
    static constexpr float WheelMoveSpeed = 15;
    static constexpr float MaxWheelX = 8;
    static constexpr float ThrowableDistance = 0.3f;
    static constexpr Engine::Vec2 HandBombSpawnPosition{8, 1.8f};

    Engine::Ref<Engine::GameObject> handWheel;
    Engine::Ref<Engine::GameObject> eyeLine;   // carries an EyeLine
    Engine::Ref<Engine::GameObject> handBomb;  // carries a ZombieHandBomb

    void OnStart() override;
    void OnUpdate() override;
    void OnFinish() override;
    // After the end there is no hand and a recast does nothing.
    void OnRecast() override;

    Engine::GameObject* Hand() const { return _handWheel.Get(); }
    EyeLine* Eyes() const;
    bool Thrown() const { return _thrown; }

private:
    void UpdateEyes();

    Engine::Ref<Engine::GameObject> _handWheel;
    Engine::Ref<EyeLine> _eyeLine;
    bool _thrown = false;
    float _targetWheelRelativeY = 0;
    Engine::Vec2 _wheelRelativePosition;  // of a thrown hand, from the hero's base point
};

}  // namespace Skills
