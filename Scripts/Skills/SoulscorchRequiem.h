#pragma once
// The fireball volley: a shooter under the hero fires at the stage's boss while the skill runs; at the
// end a meatball grows ahead of the hero and rolls on. A recast does nothing.
#include "Engine/Core/GameObject.h"
#include "Scripts/Skills/UltimateSkillBase.h"

namespace Skills {

class SoulscorchRequiem : public UltimateSkillBase {
    RR_TYPE(SoulscorchRequiem)
public:
    Engine::Ref<Engine::GameObject> fireballShooter;  // carries an AutoShoot
    Engine::Ref<Engine::GameObject> meatball;         // carries a Meatball

    void OnStart() override;
    void OnUpdate() override {}
    void OnFinish() override;

    Engine::GameObject* Shooter() const { return _shooter.Get(); }

private:
    Engine::Ref<Engine::GameObject> _shooter;
};

}  // namespace Skills
