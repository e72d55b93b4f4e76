#include "tests/BossAI/BossFixture.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"

namespace BossTest {

RR_REGISTER(CountedSkill, Skills::SkillBase) {}
RR_REGISTER(PhaseDriver, Engine::Behaviour) {}

void BossWorld::Drive(Engine::Behaviour& ai, BossAI::BossPhase& phase) {
    ai.SetEnabled(false);
    ai.gameObject()->AddComponent<PhaseDriver>()->update = [&phase] { phase.OnUpdate(); };
}

void CountedSkill::OnCast(Entities::Creature& caster) {
    times.push_back(Engine::Time::GameTime());
    if (onCast) onCast(caster);
}

Engine::GameObject* BossWorld::Instantiate(const char* templateName) {
    std::string error;
    const std::string root = Engine::AssetDatabase::Root();
    Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    Engine::GameObject* tpl = Engine::AssetDatabase::LoadTemplate(templateName, error);
    Engine::AssetDatabase::SetRoot(root);
    EXPECT_NE(tpl, nullptr) << error;
    if (!tpl) return nullptr;
    return w.world.Instantiate(*tpl, Engine::Vec3(20, 0, 0), 0);
}

float BossWorld::Clock() const {
    return Engine::Time::GameTime();
}

bool BossWorld::InState(const Engine::Component& c, const char* state, int layer) {
    const auto* a = c.GetComponent<Engine::Animator>();
    return a && a->IsInState(state, layer);
}

}  // namespace BossTest
