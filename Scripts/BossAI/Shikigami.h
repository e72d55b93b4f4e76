#pragma once
// The shikigami: a hovering paper spirit that alternates ranged casts from one spot and sleeve strikes
// from another.
//
// Above 60 % of its health it alternates a ranged phase (1A) and a melee phase (1B). The first time its
// health is down to 60 % it dives once (phase 2): it howls, sinks while the camera shifts, casts an
// upward and a downward attack and rises again as the camera returns. From then on it draws for ever from
// a shuffled bag of two ranged phases (3A1, 3A2), a melee phase (3B) and a volley (3C); healed above 60 %
// it goes back to the first stage where it left it. While Pausing is set (by the stage) it does nothing.
//
// A ranged phase draws its casts from its bag of modes (0 up, 1 down, 2 the plus cast), never the plus
// cast as its first or second. A melee phase only picks the strike and its sound; the strike's damage is
// the template's, switched on by the strike's animation after its wind-up.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Core/BossAI/BossAIBase.h"
#include "Scripts/Core/BossAI/BossPhase.h"
#include "Scripts/Core/BossAI/PhaseCycle.h"
#include "Scripts/Utils/PseudoRandomGenerator.h"

namespace Engine {
class AudioClip;
}

namespace BossAI {

class Shikigami;

// Ranged casts from rangedAttackStayPoint: every castInterval one cast of a drawn mode, a drawn number of
// them, then stayTimeBeforeFinish.
struct ShikigamiPhase1A : PhaseBase<Shikigami> {
    RR_STRUCT_TYPE(ShikigamiPhase1A)
    static constexpr int ModeUp = 0, ModeDown = 1, ModePlus = 2;

    Skills::SkillBase* skillUp = nullptr;
    Skills::SkillBase* skillDown = nullptr;
    Skills::SkillBase* skillPlus = nullptr;
    float castInterval = 1.2f;
    float castFrameTime = 0.3f;  // from the cast state's start to the moment the attack leaves
    int minCastCount = 2;
    int maxCastCount = 3;
    float stayTimeBeforeFinish = 0.8f;
    std::string skillUpAnimation = "CastUp";
    std::string skillDownAnimation = "CastDown";
    std::string skillPlusAnimation = "CastPlus";
    std::vector<int> randomCastModeArray{ModeUp, ModeDown, ModePlus};

    bool Finished() const override { return _stayedTimeBeforeFinish >= stayTimeBeforeFinish; }
    void OnUpdate() override;
    void Reset() override;
    // One cast turn: the mode drawn from the bag; a mode other than 0, 1 or 2 makes no cast.
    void CastRandomMode();

    std::shared_ptr<Utils::PseudoRandomGenerator<int>> _castModeGenerator;
    float _castPrepareTime = 0;
    int _maxCastCount = 0;
    int _castedCount = 0;
    float _stayedTimeBeforeFinish = 0;
};

// Sleeve strikes from meleeAttackStayPoint: a drawn number of them, attackInterval apart.
struct ShikigamiPhase1B : PhaseBase<Shikigami> {
    RR_STRUCT_TYPE(ShikigamiPhase1B)
    static const std::vector<std::string> HitAnimations;

    int minAttackCount = 2;
    int maxAttackCount = 3;
    float attackInterval = 1.3f;
    float attackFrameTime = 0.5f;  // from the strike state's start to the blow (its sound)

    bool Finished() const override { return _finished; }
    void OnUpdate() override;
    // Ready to strike as soon as it arrives.
    void Reset() override;

    std::shared_ptr<Utils::PseudoRandomGenerator<std::string>> _attackAnimationGenerator;
    float _timeAfterLastAttack = 0;
    int _maxAttackCount = 0;
    int _attackedCount = 0;
    bool _finished = false;
};

// The dive, once per fight: each step on its own update.
struct ShikigamiPhase2 : PhaseBase<Shikigami> {
    RR_STRUCT_TYPE(ShikigamiPhase2)
    float howlTime = 1;
    float scendTime = 0.5f;  // the descent's and the ascent's time
    float skillTime = 1.5f;
    Skills::SkillBase* skillUp = nullptr;
    Skills::SkillBase* skillDown = nullptr;
    Engine::Vec2 cameraOffset{-4, -1.2f};

    bool Finished() const override { return _escapedTime > howlTime + 2 * scendTime + 2 * skillTime; }
    void OnUpdate() override;

    bool _howlPlayed = false;
    bool _descendPlayed = false;
    bool _ascendPlayed = false;
    bool _skillUpCasted = false;
    bool _skillDownCasted = false;
    float _escapedTime = 0;
};

// The volley from rangedAttackStayPoint: a drawn number of "Shoot" casts, intervalBetweenCasts apart.
struct ShikigamiPhase3C : PhaseBase<Shikigami> {
    RR_STRUCT_TYPE(ShikigamiPhase3C)
    int minCasts = 3;
    int maxCasts = 4;
    float intervalBetweenCasts = 0.9f;
    float castAnimationDuration = 0.6f;  // at most intervalBetweenCasts, or the volley never ends
    float castFrameTime = 0.3f;
    Skills::SkillBase* skill = nullptr;

    bool Finished() const override {
        return _castedCount >= _castCount && _escapedTimeThisCast >= castAnimationDuration;
    }
    void OnUpdate() override;
    void Reset() override;

    int _castCount = 0;
    int _castedCount = 0;
    float _escapedTimeThisCast = 0;
};

class Shikigami : public BossAIBase {
    RR_TYPE(Shikigami)
public:
    using Phase1A = ShikigamiPhase1A;
    using Phase1B = ShikigamiPhase1B;
    using Phase2 = ShikigamiPhase2;
    using Phase3C = ShikigamiPhase3C;

    // The share of its health at or below which the first stage is over.
    static constexpr float LastStageHealth = 0.6f;

    Phase1A phase1A;
    Phase1B phase1B;
    Phase2 phase2;
    Phase1A phase3A1;
    Phase1A phase3A2;
    Phase1B phase3B;
    Phase3C phase3C;
    Engine::Vec2 rangedAttackStayPoint{8, 2.6f};
    Engine::Vec2 meleeAttackStayPoint{3.2f, 1.6f};
    float moveSpeed = 6;
    Engine::AudioClip* meleeAttackSound = nullptr;

    bool Pausing() const { return _pausing; }
    void SetPausing(bool on) { _pausing = on; }
    BossPhase* CurrentPhase1() const { return _currentPhase1; }
    BossPhase* CurrentPhase3() const { return _phase3Cycle.Current(); }

    bool CheckData(std::string& phase, std::string& problem) const override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    BossPhase* _currentPhase1 = nullptr;
    PhaseCycle _phase3Cycle;
    bool _pausing = false;
};

}  // namespace BossAI
