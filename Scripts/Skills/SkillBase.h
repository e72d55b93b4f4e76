#pragma once
// A one-shot skill as a shared data record: the hero's weapon skill and every attack of a boss.
//
// Cast makes one use of the skill: a first cast, optionally after a delay, then a random number of
// extra casts at a fixed interval, each running OnCast and spawning the cast effect and sound. Without
// any delay or extra cast everything happens inside the Cast call; otherwise a routine hosted by the
// caster does it, so it pauses with the time scale and ends with the caster. The cooldown counts from
// the Cast call, not from the first cast. The record checks neither mana nor cooldown: its callers do.
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Routine.h"
#include "Engine/Data/Asset.h"

namespace Engine {
class AudioClip;
class Sprite;
}  // namespace Engine
namespace Entities {
class Creature;
}

namespace Skills {

class SkillBase : public Engine::Record {
    RR_TYPE(SkillBase)
public:
    std::string castAnimation;  // the hero's animator state (layer 1) for its weapon skill; bosses ignore it
    float cooldown = 1;
    int manaCost = 30;
    Engine::Sprite* icon = nullptr;
    Engine::Ref<Engine::GameObject> castEffect;  // template copied at the caster's effect point
    Engine::AudioClip* castSound = nullptr;
    int minExtraCast = 0;
    int maxExtraCast = 0;
    float castInterval = 0.2f;
    float castDelay = 0;  // added to the delay the caller passes
    // What the weapon panel tells the player about the hero's weapon; bosses' records leave them empty.
    std::string name;
    std::string description;

    void Cast(Entities::Creature& creature, float delay);
    // Seconds of cooldown left on the scaled clock.
    float CoolingTime() const;
    // From the call to the last cast when the caller passes no delay.
    float Duration() const { return castDelay + castInterval * static_cast<float>(maxExtraCast); }
    float LastCastTime() const { return _lastCastTime; }

protected:
    virtual void OnCast(Entities::Creature& creature) = 0;

private:
    Engine::Routine IOnCast(Engine::Ref<Entities::Creature> creature, float delay);
    void SpawnEffectAndSound(Entities::Creature& creature);

    float _lastCastTime = 0;  // of the last Cast call
    Engine::RoutineHandle _castRoutine;
};

}  // namespace Skills
