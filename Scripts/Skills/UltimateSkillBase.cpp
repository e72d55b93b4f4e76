/*
 * Registers the settings that ultimate skills have in common; their behaviour comes from the
 * virtual methods concrete skills override.
 */
#include "Scripts/Skills/UltimateSkillBase.h"

#include "Engine/Core/Register.h"
#include "Engine/Render/Sprite.h"

namespace Skills {

RR_REGISTER(UltimateSkillBase, Engine::Record) {
    RR_FIELD(name);
    RR_FIELD(avatar);
    RR_FIELD(ico);
    RR_FIELD(furyIco);
    RR_FIELD(ragePerSecond);
    RR_FIELD(lockRageTimeAfterFinish);
}

}  // namespace Skills
