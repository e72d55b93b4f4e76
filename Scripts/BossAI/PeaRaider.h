#pragma once
// The pea raider: a running, jumping boss that fights on the ground beside the hero.
//
// It enters from behind (phase 0): runs to its jump point, leaps over the hero, lands and runs on to its
// fighting spot, cutting down on the way any minion of its own that flees into it (a name starting with
// deserterName). It then waits for the stage to start the battle (BattleStarted, called by a trigger) and
// attacks from its spot for ever: first the slashes (phase 1A), then shuffled cycles of the slashes and
// its two summons (phases 1B1, 1B2). A slash is announced by the raider turning round to face the hero:
// on the ground a low wave follows a quarter second later, in a leap a slanting one from the top.
//
// Its leaps use the framework's simulated gravity: the template sets simulatePhysics.
#include <string>

#include "Engine/Core/Routine.h"
#include "Scripts/Core/BossAI/BossAIBase.h"
#include "Scripts/Core/BossAI/BossPhase.h"
#include "Scripts/Core/BossAI/PhaseCycle.h"

namespace Engine {
class AudioClip;
class Collider2D;
}  // namespace Engine

namespace BossAI {

class PeaRaider;

// Entrance: run to the take-off point, leap forward, land, run on to the fighting spot.
struct PeaRaiderPhase0 : PhaseBase<PeaRaider> {
    RR_STRUCT_TYPE(PeaRaiderPhase0)
    float jumpPointX = -2;  // relative x of the take-off
    Engine::AudioClip* jumpSound = nullptr;
    float runSpeed = 6;  // units a second, relative to the hero
    float stayTimeBeforeJump = 0.3f;
    float stayTimeAfterDrop = 0.3f;
    float stayPointX = 7;  // relative x of the fighting spot

    bool Finished() const override { return _finished; }
    void OnUpdate() override;

    bool _movedToJumpPoint = false;
    float _stayedTimeBeforeJump = 0;
    bool _jumped = false;
    float _timeAfterJump = 0;
    bool _finished = false;
};

// Slashes: every castInterval a land slash or a jump slash (a coin flip), for a drawn duration; it
// ends only on the ground.
struct PeaRaiderPhase1A : PhaseBase<PeaRaider> {
    RR_STRUCT_TYPE(PeaRaiderPhase1A)
    Skills::SkillBase* skillOnLand = nullptr;
    Skills::SkillBase* skillOnSky = nullptr;
    float castInterval = 1.6f;
    Engine::Vec2 durationRange{4, 6};

    // The cast timer survives a reset: a phase drawn again may strike sooner than castInterval.
    bool Finished() const override;
    void OnUpdate() override;
    void Reset() override { _initialized = false; }

    float _remainingTime = 0;
    bool _initialized = false;
    float _timeBeforeCast = 0;

private:
    Engine::Routine JumpSlash();
    Engine::Routine LandSlash();
};

// Summoning: every castInterval the skill (minions) and the call on the arm's layer.
struct PeaRaiderPhase1B : PhaseBase<PeaRaider> {
    RR_STRUCT_TYPE(PeaRaiderPhase1B)
    Skills::SkillBase* skill = nullptr;
    float castInterval = 2;
    Engine::Vec2 durationRange{3, 4};

    bool Finished() const override { return _initialized && _remainingTime <= 0; }
    void OnUpdate() override;
    void Reset() override { _initialized = false; }

    float _remainingTime = 0;
    bool _initialized = false;
    float _timeBeforeCast = 0;
};

class PeaRaider : public BossAIBase {
    RR_TYPE(PeaRaider)
public:
    using Phase0 = PeaRaiderPhase0;
    using Phase1A = PeaRaiderPhase1A;
    using Phase1B = PeaRaiderPhase1B;

    Phase0 phase0;
    Phase1A phase1A;
    Phase1B phase1B1;
    Phase1B phase1B2;
    std::string deserterName;  // empty: no deserters are cut down

    bool BattleStarted() const { return _battleStarted; }
    void SetBattleStarted(bool on) { _battleStarted = on; }
    // The phase the battle runs now (none before the entrance has ended and the battle started).
    BossPhase* ActivePhase() const { return _phase1Cycle.Current(); }

    // Bound to the Boss's onDeath in the stage: the hero stops where it stands for the closing scene.
    void Action_OnDeath();

    bool CheckData(std::string& phase, std::string& problem) const override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    Engine::Routine CutDown(Engine::Ref<Engine::GameObject> deserter);

    PhaseCycle _phase1Cycle;
    bool _battleStarted = false;
};

}  // namespace BossAI
