#pragma once
// The pea raider of the story chase. It moves in the world through its own kinematic body and its own
// gravity (its template has useRelativePosition off).
//
// The scene: it runs ahead slashing wildly and stops, calls its minions in (phase 0), then leaps onto the
// hero with a heavy cut that takes 60 % of the hero's health (once, and not counted as an injury); at the
// top of that leap its minions charge and the hero turns to flee left with its abilities back. It then
// chases the fleeing hero, leaping at it whenever it comes close (phase 1); every landing sends its skill
// (waves along the ground). When the stage calls GotoPhase2 it reappears behind the hero, runs with it,
// sends a second wave of minions at summonX and stops at stopX (phase 2).
//
// Minions are scene objects of the stage, inactive at start, each with a body and an animator ("Run",
// "Idle").
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Routine.h"
#include "Scripts/Core/BossAI/BossAIBase.h"
#include "Scripts/Core/BossAI/BossPhase.h"

namespace Engine {
class AudioClip;
class Collider2D;
}  // namespace Engine

namespace BossAI {

class StoryPeaRaider;

struct StoryPeaRaiderPhase0 : PhaseBase<StoryPeaRaider> {
    RR_STRUCT_TYPE(StoryPeaRaiderPhase0)
    float runSpeed = 8;
    float runDistance = 6;
    float stayTimeAfterRun = 1;
    std::vector<Engine::Ref<Engine::GameObject>> minions;
    float stayTimeAfterDrop = 0.3f;

    bool Finished() const override;
    void OnUpdate() override;

    bool _animationPlayed = false;
    float _runDistance = 0;
    float _stayedTime = 0;
    bool _attacked = false;
    float _timeAfterJump = 0;
    bool _minionSummoned = false;

private:
    Engine::Routine Plot();
};

struct StoryPeaRaiderPhase1 : PhaseBase<StoryPeaRaider> {
    RR_STRUCT_TYPE(StoryPeaRaiderPhase1)
    float runSpeed = 9.5f;               // the chase
    float fastRunSpeed = 13;             // catching up
    float fastRunDistance = 6;           // beyond this far behind the hero it runs fast
    float downwardSlashDistance = 5.5f;  // within this it leaps
    float minDownwardSlashInterval = 2.5f;
    float stayTimeAfterDrop = 0.3f;

    bool Finished() const override { return PhaseFinished; }
    void OnUpdate() override;

    float _lastDownwardSlashTime = 0;  // game clock
    bool PhaseFinished = false;
};

struct StoryPeaRaiderPhase2 : PhaseBase<StoryPeaRaider> {
    RR_STRUCT_TYPE(StoryPeaRaiderPhase2)
    float chaseDistance = 6;  // behind the hero, where it reappears
    float summonX = 0;        // world x
    float stopX = 0;          // world x
    std::vector<Engine::Ref<Engine::GameObject>> minions;

    void OnUpdate() override;

    bool _distanceSet = false;
    bool _minionsSummoned = false;
};

class StoryPeaRaider : public BossAIBase {
    RR_TYPE(StoryPeaRaider)
public:
    using Phase0 = StoryPeaRaiderPhase0;
    using Phase1 = StoryPeaRaiderPhase1;
    using Phase2 = StoryPeaRaiderPhase2;

    // The heavy cut takes this share of the hero's health at that moment.
    static constexpr float HeavyHitShare = 0.6f;

    Phase0 phase0;
    Phase1 phase1;
    Phase2 phase2;
    float downwardSlashAnimationTime = 0.8f;  // a leap from take-off to landing
    Engine::AudioClip* jumpSound = nullptr;
    Engine::AudioClip* summonSound = nullptr;
    Skills::SkillBase* downwardSlashSkill = nullptr;  // cast on every landing

    // A leap of `jumpDistance` along x that lands on its take-off height after downwardSlashAnimationTime.
    void DownwardSlash(float jumpDistance);
    // Bound in the stage: the summoning call, only while it runs.
    void SummonIfNotStaying();
    // Bound in the stage: the chase ends and the second wave begins.
    void GotoPhase2() { phase1.PhaseFinished = true; }
    bool ReducedCharacterHealthToLow() const { return _reducedCharacterHealthToLow; }
    float BaseY() const { return _baseY; }

    // Activates the minions and sends them running left; they stop after `runTime`.
    void SummonMinions(const std::vector<Engine::Ref<Engine::GameObject>>& minions, float runTime);

    bool CheckData(std::string& phase, std::string& problem) const override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    Engine::Routine StopMinions(std::vector<Engine::Ref<Engine::GameObject>> minions, float after);

    bool _reducedCharacterHealthToLow = false;
    float _baseY = 0;
    float _jumpSpeed = 0;
};

}  // namespace BossAI
