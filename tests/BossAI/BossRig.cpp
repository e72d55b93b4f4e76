#include "tests/BossAI/BossRig.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/Core/Register.h"

namespace BossRig {

RR_REGISTER(CastLog, Skills::SkillBase) {}

Engine::GameObject* ShippedTemplate(const std::string& name) {
    const std::string root = Engine::AssetDatabase::Root();
    Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    std::string error;
    Engine::GameObject* tpl = Engine::AssetDatabase::LoadTemplate(name, error);
    Engine::AssetDatabase::SetRoot(root);
    if (!tpl) {
        std::fprintf(stderr, "the boss's data: %s\n", error.c_str());
        std::abort();
    }
    return tpl;
}

}  // namespace BossRig
