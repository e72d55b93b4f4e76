/*
 * Runs the casts of a skill and leaves what a cast does to OnCast in the derived record. Cast
 * either does the work at once or hands it to the IOnCast routine on the caster, and both paths
 * call OnCast first and SpawnEffectAndSound after it. The time of the last cast and the routine
 * handle live in the record, so casters using the same record share them.
 */
#include "Scripts/Skills/SkillBase.h"

#include <algorithm>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Render/Sprite.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Entities/Creature.h"

namespace Skills {

RR_REGISTER(SkillBase, Engine::Record) {
    RR_FIELD(castAnimation);
    RR_FIELD(cooldown);
    RR_FIELD(manaCost);
    RR_FIELD(icon);
    RR_FIELD(castEffect);
    RR_FIELD(castSound);
    RR_FIELD(minExtraCast);
    RR_FIELD(maxExtraCast);
    RR_FIELD(castInterval);
    RR_FIELD(castDelay);
    RR_FIELD(name);
    RR_FIELD(description);
}

void SkillBase::Cast(Entities::Creature& creature, float delay) {
    // maxExtraCast alone decides whether there can be extra casts: with it at 0 and no delay,
    // minExtraCast is not looked at.
    if (castDelay + delay != 0 || maxExtraCast != 0) {
        _castRoutine = creature.StartRoutine(IOnCast(Engine::Ref<Entities::Creature>(&creature), delay));
    } else {
        OnCast(creature);
        SpawnEffectAndSound(creature);
    }
    // Set after the cast, so an OnCast run directly above still sees the previous cast time.
    _lastCastTime = Engine::Time::GameTime();
}

float SkillBase::CoolingTime() const {
    // With a cooldown of 1 and a cast at 10, the result at 10.4 is 0.6, and from 11 on it is 0
    // rather than negative.
    return std::max(0.f, cooldown - (Engine::Time::GameTime() - _lastCastTime));
}

Engine::Routine SkillBase::IOnCast(Engine::Ref<Entities::Creature> creature, float delay) {
    // Always yields, even for a zero wait: the first cast never happens inside Cast.
    co_await Engine::Wait::Seconds(castDelay + delay);
    Entities::Creature* c = creature.Get();
    if (!c) co_return;
    OnCast(*c);
    SpawnEffectAndSound(*c);
    // The + 1 lets the draw reach maxExtraCast: limits of 1 and 3 give 1, 2 or 3 extra casts.
    const int extra = Engine::Random::Range(minExtraCast, maxExtraCast + 1);  // drawn after the first cast
    for (int i = 0; i < extra; ++i) {
        co_await Engine::Wait::Seconds(castInterval);
        // The caster may have gone during the wait, so the reference is resolved again before each
        // use.
        c = creature.Get();
        if (!c) co_return;
        OnCast(*c);
        SpawnEffectAndSound(*c);
    }
    // Normally this routine itself; after a second Cast of the same record meanwhile, the newer one,
    // which then makes no further casts.
    if ((c = creature.Get())) c->StopRoutine(_castRoutine);
}

void SkillBase::SpawnEffectAndSound(Entities::Creature& creature) {
    const Engine::Vec2 at = creature.SkillEffectPoint();
    if (Engine::GameObject* tpl = castEffect.Get()) {
        Engine::World* world = creature.gameObject()->world();
        Engine::GameObject* fx = world->Instantiate(*tpl, Engine::Vec3(at, 0), 0);
        fx->transform().SetParent(&creature.transform(), true);
        // A negative x scale means a mirrored caster; the effect is then given a half turn about
        // z.
        if (creature.transform().LocalScale().x < 0) {
            Engine::Vec3 e = fx->transform().LocalEulerAngles();
            e.z += 180;
            fx->transform().SetLocalEulerAngles(e);
        }
    }
    if (castSound)
        if (auto* audio = Core::AudioManager::Instance())
            audio->PlaySound(castSound, Engine::Vec3(at, 0), 1, false, 0);
}

}  // namespace Skills
