#pragma once
// The ghost head in its pot: it hovers ahead of the running hero and casts through its mouth.
//
// Phase choice each frame: the entrance (0) until it is finished; while health is above half, casts
// from random points, more per visit the more health it has lost (1); when health first drops to half,
// optionally one charged attack (1 extra); below half, four attack patterns in shuffled cycles (2A timed
// single casts, 2B1 and 2B2 runs down or up a column, 2C triple casts); after death, optionally an
// escape off the screen. The pot shows while health is above half. States play on whichever animator
// layer holds them.
#include "Engine/Core/Routine.h"
#include "Scripts/Core/BossAI/BossAIBase.h"
#include "Scripts/Core/BossAI/BossPhase.h"
#include "Scripts/Core/BossAI/PhaseCycle.h"
#include "Scripts/Utils/Path.h"

namespace Engine {
class AudioClip;
class SpriteRenderer;
}  // namespace Engine

namespace BossAI {

class GhostHead;

// A visit to a cast point shared by phases 1 and 2C: a new point 1 to 4 units from the last, a hover
// where the boss is, the flight there; then the phase's cast series, once, whose end marks the point done.
struct CastVisit {
    Engine::Vec2 point, last;
    float stayed = 0;
    bool casted = false;
    Engine::RoutineHandle routine;

    // One update; true on the one update the series should start (the point reached).
    bool Update(GhostHead& ai, Engine::Vec2 areaMin, Engine::Vec2 areaMax, float moveSpeed, float stayTime);
    void Done() { last = point; }
};

class GhostHead : public BossAIBase {
    RR_TYPE(GhostHead)
public:
    static constexpr float Phase1Above = 0.5f;  // of maxHealth
    static constexpr float EscapeAfter = 2;     // seconds after death
    static constexpr float EscapeSpeed = 5;     // relative to the hero

    struct Phase0 : PhaseBase<GhostHead> {
        RR_STRUCT_TYPE(Phase0)
        Engine::Vec2 firstStayPoint;
        float moveSpeed = 5;
        float mouthOpeningTime = 1;
        float stayTime = 2;
        Engine::AudioClip* howlSound = nullptr;
        bool Finished() const override { return _stayedTime >= stayTime; }
        void OnUpdate() override;

    private:
        bool _reachedStayPoint = false, _mouthClosed = false;
        float _stayedTime = 0;
    };

    struct Phase1 : PhaseBase<GhostHead> {
        RR_STRUCT_TYPE(Phase1)
        float moveSpeed = 5;
        float stayTimeBeforeCast = 1;
        Engine::Vec2 castAreaMin, castAreaMax;
        Skills::SkillBase* skill = nullptr;
        void OnUpdate() override;
        // Casts of one visit at the boss's health now: 1 + a draw from L/2 up to L (exclusive), L the
        // lost health in tenths.
        int CastCount() const;
        Engine::Vec2 CastPoint() const { return _visit.point; }

    private:
        Engine::Routine CastSeries(int n);
        CastVisit _visit;
    };

    struct Phase1Extra : PhaseBase<GhostHead> {
        RR_STRUCT_TYPE(Phase1Extra)
        Engine::Vec2 stayPoint;
        float moveSpeed = 5;
        Engine::AudioClip* speakSound = nullptr;
        float chargeUpAnimationDuration = 1.5f;
        Skills::SkillBase* skill = nullptr;
        bool Finished() const override;
        void OnUpdate() override;

    private:
        Engine::Routine ChargedCast();
        bool _animationPlayed = false, _casted = false, _finished = false;
        float _timeAfterPlayAnimation = 0;
    };

    struct Phase2A : PhaseBase<GhostHead> {
        RR_STRUCT_TYPE(Phase2A)
        float duration = 6;
        float moveSpeed = 5;
        float stayTimeBeforeCast = 1;
        Engine::Vec2 castAreaMin, castAreaMax;
        Skills::SkillBase* skill = nullptr;
        bool Finished() const override { return _time >= duration && _stayedTimeBeforeCast == 0; }
        void OnUpdate() override;
        void Reset() override { _time = 0; }

    private:
        Engine::Routine CastOnce();
        Engine::Vec2 _currentCastPoint, _lastCastPoint;
        float _stayedTimeBeforeCast = 0, _time = 0;
        Engine::RoutineHandle _lastRoutine;
        bool _casted = false;
    };

    struct Phase2B : PhaseBase<GhostHead> {
        RR_STRUCT_TYPE(Phase2B)
        int castGroups = 2;
        float moveSpeed = 6;
        float stayTimeBeforeCastGroup = 1;
        Engine::Vec2 castAreaMin, castAreaMax;
        float distanceBetweenCastPoints = 1;
        int maxCastEachGroup = 4;  // at least 3
        Skills::SkillBase* skill = nullptr;
        bool Finished() const override { return _castedGroups >= static_cast<float>(castGroups); }
        void OnUpdate() override;
        void Reset() override { _castedGroups = 0; }
        Utils::Path NextCastPath();
        float CastedGroups() const { return _castedGroups; }

    private:
        Utils::Path _attackPath;
        bool _hasPath = false, _castGroupFinished = false;
        float _stayedTimeBeforeCastGroup = 0, _castedGroups = 0;
    };

    struct Phase2C : PhaseBase<GhostHead> {
        RR_STRUCT_TYPE(Phase2C)
        int castCount = 2;
        float moveSpeed = 5;
        float stayTimeBeforeCast = 1;
        Engine::Vec2 castAreaMin, castAreaMax;
        Skills::SkillBase* skill = nullptr;
        bool Finished() const override { return _castedCount >= castCount; }
        void OnUpdate() override;
        void Reset() override { _castedCount = 0; }

    private:
        Engine::Routine CastThree();
        CastVisit _visit;
        int _castedCount = 0;
    };

    Phase0 phase0;
    Phase1 phase1;
    Phase1Extra phase1Extra;
    Phase2A phase2A;
    Phase2B phase2B1, phase2B2;
    Phase2C phase2C;
    float mouthOpenTime = 0.5f;
    float mouthOpenTimePerCast = 0.3f;
    bool chargeUpOnHalfHealth = true;
    bool escapeAfterDeath = true;
    Engine::Ref<Engine::SpriteRenderer> pot;

    // The phase the next frame runs (the random part: the cycle's current phase, none before its first
    // draw); none after death.
    BossPhase* ChoosePhase();
    const PhaseCycle& Phase2Cycle() const { return _randomPhase2Generator; }

    bool CheckData(std::string& phase, std::string& problem) const override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    enum class Stage { Entrance, Casts, ChargedAttack, Patterns, Dead };
    Stage CurrentStage() const;
    float Health() const;
    float MaxHealth() const;

    PhaseCycle _randomPhase2Generator;
    float _timeAfterDeath = 0;
};

}  // namespace BossAI
