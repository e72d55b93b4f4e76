/*
 * Helpers for boss tests: they create a boss from a shipped template, run a single phase by itself
 * and query the animator.
 */
#include "tests/BossAI/BossFixture.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"

namespace BossTest {

RR_REGISTER(PhaseDriver, Engine::Behaviour) {}

void BossWorld::Drive(Engine::Behaviour& ai, BossAI::BossPhase& phase) {
    // With the AI disabled, the driver runs the phase. It keeps a reference, so the phase must
    // outlive it.
    ai.SetEnabled(false);
    ai.gameObject()->AddComponent<PhaseDriver>()->update = [&phase] { phase.OnUpdate(); };
}

Engine::GameObject* BossWorld::Instantiate(const char* templateName) {
    return w.world.Instantiate(*BossRig::ShippedTemplate(templateName), Engine::Vec3(20, 0, 0), 0);
}

float BossWorld::Clock() const {
    return Engine::Time::GameTime();
}

bool BossWorld::InState(const Engine::Component& c, const char* state, int layer) {
    const auto* a = c.GetComponent<Engine::Animator>();
    // No Animator counts as not being in the state.
    return a && a->IsInState(state, layer);
}

}  // namespace BossTest
