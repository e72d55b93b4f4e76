/*
 * Writes down the game time of each cast before running the test's own hook, and loads shipped
 * templates by switching the asset root for a single load.
 */
#include "tests/BossAI/BossRig.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/Core/Register.h"

namespace BossRig {

RR_REGISTER(CastLog, Skills::SkillBase) {}

void CastLog::OnCast(Entities::Creature& caster) {
    times.push_back(Engine::Time::GameTime());
    if (onCast) onCast(caster);
}

Engine::GameObject* ShippedTemplate(const std::string& name) {
    const std::string root = Engine::AssetDatabase::Root();
    Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    std::string error;
    Engine::GameObject* tpl = Engine::AssetDatabase::LoadTemplate(name, error);
    // Restored before the result is looked at, so later loads use the test's root again.
    Engine::AssetDatabase::SetRoot(root);
    if (!tpl) {
        std::fprintf(stderr, "the boss's data: %s\n", error.c_str());
        std::abort();
    }
    return tpl;
}

}  // namespace BossRig
