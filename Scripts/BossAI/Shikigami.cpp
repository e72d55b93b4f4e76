/*
 * Runs the boss as a set of phase objects. Shikigami::Update picks one by the boss's health and
 * forwards the frame to its OnUpdate; a phase counts its own time and turns, and moves, animates
 * and casts through the boss it reaches with AI(). Phases that can run again are set back by
 * Reset, while the dive keeps its progress for good. Awake has to bind the phases and Start has to
 * choose the first one before Update runs. CheckData looks through the data for values that would
 * stall a phase or leave it with nothing to cast.
 */
#include "Scripts/BossAI/Shikigami.h"

#include <algorithm>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Entities/FollowCamera.h"
#include "Scripts/Skills/SkillBase.h"

namespace BossAI {

RR_REGISTER_STRUCT(ShikigamiPhase1A) {
    RR_FIELD(skillUp);
    RR_FIELD(skillDown);
    RR_FIELD(skillPlus);
    RR_FIELD(castInterval);
    RR_FIELD(castFrameTime);
    RR_FIELD(minCastCount);
    RR_FIELD(maxCastCount);
    RR_FIELD(stayTimeBeforeFinish);
    RR_FIELD(skillUpAnimation);
    RR_FIELD(skillDownAnimation);
    RR_FIELD(skillPlusAnimation);
    RR_FIELD(randomCastModeArray);
}

RR_REGISTER_STRUCT(ShikigamiPhase1B) {
    RR_FIELD(minAttackCount);
    RR_FIELD(maxAttackCount);
    RR_FIELD(attackInterval);
    RR_FIELD(attackFrameTime);
}

// Only the tuning data is registered here. The step flags and the elapsed time are run-time
// progress and stay out of the data, as in the other phases.
RR_REGISTER_STRUCT(ShikigamiPhase2) {
    RR_FIELD(howlTime);
    RR_FIELD(scendTime);
    RR_FIELD(skillTime);
    RR_FIELD(skillUp);
    RR_FIELD(skillDown);
    RR_FIELD(cameraOffset);
}

RR_REGISTER_STRUCT(ShikigamiPhase3C) {
    RR_FIELD(minCasts);
    RR_FIELD(maxCasts);
    RR_FIELD(intervalBetweenCasts);
    RR_FIELD(castAnimationDuration);
    RR_FIELD(castFrameTime);
    RR_FIELD(skill);
}

RR_REGISTER(Shikigami, BossAIBase) {
    RR_FIELD(phase1A);
    RR_FIELD(phase1B);
    RR_FIELD(phase2);
    RR_FIELD(phase3A1);
    RR_FIELD(phase3A2);
    RR_FIELD(phase3B);
    RR_FIELD(phase3C);
    RR_FIELD(rangedAttackStayPoint);
    RR_FIELD(meleeAttackStayPoint);
    RR_FIELD(moveSpeed);
    RR_FIELD(meleeAttackSound);
    // A trigger's callback holds the boss still and lets it go ("Shikigami.Pausing=true").
    t.template Method<&Shikigami::SetPausing>("Pausing");
}

// CheckData lists these four states by hand, so a state added here has to be added there too or it
// goes unchecked.
const std::vector<std::string> ShikigamiPhase1B::HitAnimations = {"Hit-Left", "Hit-Right", "UnderHit-Left",
                                                                  "UnderHit-Right"};

using Engine::Vec2;

namespace {}  // namespace

// --- Ranged casts -----------------------------------------------------------------------------------------

void ShikigamiPhase1A::OnUpdate() {
    Shikigami& ai = AI();
    // The missing generator marks a phase that is not set up yet. This first update just fills the
    // bag and draws the count, and movement starts with the next one.
    if (!_castModeGenerator) {
        _castModeGenerator = std::make_shared<Utils::PseudoRandomGenerator<int>>(randomCastModeArray);
        // The plus cast is the hardest to read: never one of the first two of a phase.
        _castModeGenerator->SkipIfGetTooEarly(ModePlus, 2);
        // The upper bound is exclusive, hence the + 1: with 2 and 3 the call is Range(2, 4), which
        // gives 2 or 3.
        _maxCastCount = Engine::Random::Range(minCastCount, maxCastCount + 1);
        return;
    }
    // The comparison is exact, so the cast timer below stands still until the boss is on the very
    // point.
    if (ai.RelativePosition() != ai.rangedAttackStayPoint) {
        ai.MoveTowards(ai.rangedAttackStayPoint, ai.moveSpeed);
        return;
    }
    // The wait also runs after the last cast, before the closing stay starts to count. With 1.2
    // and 0.8 seconds the phase ends about 2 seconds after its last cast.
    if (_castPrepareTime < castInterval) {
        _castPrepareTime += BossAIBase::FrameTime();
        return;
    }
    if (_castedCount < _maxCastCount) {
        // Counted before the draw, so CastRandomMode sees 1 on the first turn and 2 on the second.
        // A turn that makes no cast is spent all the same.
        ++_castedCount;
        CastRandomMode();
        _castPrepareTime = 0;
    } else {
        _stayedTimeBeforeFinish += BossAIBase::FrameTime();
    }
}

void ShikigamiPhase1A::CastRandomMode() {
    Shikigami& ai = AI();
    int mode = _castModeGenerator->Get();
    // The bag's skips count its own redraws, so a second plus in the bag (or a refill) could still bring
    // one among the first two casts: those turns draw again, and make no cast if the bag holds only pluses.
    const size_t redraws = 2 * randomCastModeArray.size() + 2;
    // With a bag of three modes this allows up to 8 further draws. The limit keeps a bag of
    // nothing but pluses from looping for ever.
    for (size_t i = 0; mode == ModePlus && _castedCount <= 2 && i < redraws; ++i)
        mode = _castModeGenerator->Get();
    if (mode == ModePlus && _castedCount <= 2) return;
    const std::string* state = nullptr;
    Skills::SkillBase* skill = nullptr;
    switch (mode) {
        case ModeUp:
            state = &skillUpAnimation, skill = skillUp;
            break;
        case ModeDown:
            state = &skillDownAnimation, skill = skillDown;
            break;
        case ModePlus:
            state = &skillPlusAnimation, skill = skillPlus;
            break;
        // An unknown mode in the bag ends up here and uses up the turn without animation or skill;
        // CheckData does not reject such a mode.
        default:
            return;
    }
    ai.Play(state->c_str());
    ai.Cast(skill, castFrameTime);
}

// Dropping the generator makes the next update fill a new bag and draw a new count.
// _castPrepareTime is left alone: a phase that ran to its end leaves it at castInterval or more,
// so the next run casts as soon as the boss is in place.
void ShikigamiPhase1A::Reset() {
    _castModeGenerator.reset();
    _castedCount = 0;
    _stayedTimeBeforeFinish = 0;
}

// --- Sleeve strikes ---------------------------------------------------------------------------------------

void ShikigamiPhase1B::OnUpdate() {
    Shikigami& ai = AI();
    // Same set-up step as in the ranged phase: one update spent on the bag of strikes and the
    // count.
    if (!_attackAnimationGenerator) {
        _attackAnimationGenerator =
            std::make_shared<Utils::PseudoRandomGenerator<std::string>>(HitAnimations);
        _maxAttackCount = Engine::Random::Range(minAttackCount, maxAttackCount + 1);
        return;
    }
    if (ai.RelativePosition() != ai.meleeAttackStayPoint) {
        ai.MoveTowards(ai.meleeAttackStayPoint, ai.moveSpeed);
        return;
    }
    // After a Reset the timer is already full, so the first strike comes on arrival. Three strikes
    // 1.3 seconds apart then fall at about 0, 1.3 and 2.6 seconds, and the phase finishes at about
    // 3.9, after one more interval. A drawn count of 0 goes straight to the finish.
    if (_timeAfterLastAttack < attackInterval) {
        _timeAfterLastAttack += BossAIBase::FrameTime();
    } else if (_attackedCount < _maxAttackCount) {
        ai.Play(_attackAnimationGenerator->Get().c_str());
        // The sound is requested together with the animation and given attackFrameTime, so that it
        // falls on the blow. Without a clip or an audio manager the strike is silent but still
        // counts.
        if (ai.meleeAttackSound)
            if (Core::AudioManager* audio = Core::AudioManager::Instance())
                audio->PlaySound(ai.meleeAttackSound, ai.transform().Position(), 1, false, attackFrameTime);
        _timeAfterLastAttack = 0;
        ++_attackedCount;
    } else {
        _finished = true;
    }
}

void ShikigamiPhase1B::Reset() {
    _attackAnimationGenerator.reset();
    _attackedCount = 0;
    _finished = false;
    _timeAfterLastAttack = attackInterval;
}

// --- The dive ---------------------------------------------------------------------------------------------

void ShikigamiPhase2::OnUpdate() {
    Shikigami& ai = AI();
    // The time thresholds below are measured from the start of the dive, not from the previous
    // step. With 1, 0.5 and 1.5 seconds the steps come at about 0 (howl), 1 (descent), 1.5 (upward
    // cast), 3 (downward cast) and 4.5 (ascent), and the phase is finished once 5 seconds have
    // passed.
    _escapedTime += BossAIBase::FrameTime();
    const float t = _escapedTime;
    Entities::FollowCamera* camera = Entities::FollowCamera::Instance();
    if (!_howlPlayed) {
        ai.Play("Howl");
        _howlPlayed = true;
    } else if (!_descendPlayed) {
        // Returning before the flag is set makes the next update test this same step again; the
        // later steps wait behind it in the chain.
        if (t < howlTime) return;
        ai.Play("Descend");
        if (camera) {
            camera->TargetOffset = cameraOffset;
            // Distance over time, so that the shift lasts as long as the descent: 4 units in 0.5
            // seconds need a speed of 8. CheckData demands a positive scendTime because of this
            // division.
            camera->OffsetSpeed =
                (Entities::FollowCamera::DefaultOffset - cameraOffset).Magnitude() / scendTime;
        }
        _descendPlayed = true;
    } else if (!_skillUpCasted) {
        if (t < howlTime + scendTime) return;
        ai.Cast(skillUp, 0);
        _skillUpCasted = true;
    } else if (!_skillDownCasted) {
        if (t < howlTime + scendTime + skillTime) return;
        ai.Cast(skillDown, 0);
        _skillDownCasted = true;
    } else if (!_ascendPlayed) {
        if (t < howlTime + scendTime + 2 * skillTime) return;
        ai.Play("Ascend");
        // The offset speed stays as the descent set it, so the camera comes back in the same time.
        if (camera) camera->TargetOffset = Entities::FollowCamera::DefaultOffset;
        _ascendPlayed = true;
    }
}

// --- The volley -------------------------------------------------------------------------------------------

void ShikigamiPhase3C::OnUpdate() {
    Shikigami& ai = AI();
    // Zero stands for "not drawn yet", which is why a drawn count has to be at least 1.
    if (_castCount == 0) {
        _castCount = Engine::Random::Range(minCasts, maxCasts + 1);
        return;
    }
    if (ai.RelativePosition() != ai.rangedAttackStayPoint) {
        ai.MoveTowards(ai.rangedAttackStayPoint, ai.moveSpeed);
        return;
    }
    // The timer starts at 0 after a Reset, so the first cast waits a full interval too. Three
    // casts 0.9 seconds apart leave at about 0.9, 1.8 and 2.7 seconds after arrival; the phase
    // then finishes once the timer, restarted by the last cast, reaches castAnimationDuration.
    if (_escapedTimeThisCast < intervalBetweenCasts) {
        _escapedTimeThisCast += BossAIBase::FrameTime();
    } else if (_castedCount < _castCount) {
        ai.Play("Shoot");
        ai.Cast(skill, castFrameTime);
        ++_castedCount;
        _escapedTimeThisCast = 0;
    }
}

// The timer has to go back as well: with both counts at 0, a value left from the last volley would
// make Finished true before a new count is drawn.
void ShikigamiPhase3C::Reset() {
    _castCount = 0;
    _castedCount = 0;
    _escapedTimeThisCast = 0;
}

// --- The boss ---------------------------------------------------------------------------------------------

void Shikigami::Awake() {
    // AI() gives a phase its boss through this binding, so a phase added to the class has to be
    // bound here before its first update.
    for (Phase1A* p : {&phase1A, &phase3A1, &phase3A2}) p->Bind(*this);
    phase1B.Bind(*this);
    phase3B.Bind(*this);
    phase2.Bind(*this);
    phase3C.Bind(*this);
    BossAIBase::Awake();
}

void Shikigami::Start() {
    // Update uses this pointer without a null test. It and the cycle point at members of this very
    // object.
    _currentPhase1 = &phase1A;
    _phase3Cycle = PhaseCycle({&phase3A1, &phase3A2, &phase3B, &phase3C});
}

void Shikigami::Update() {
    Entities::Boss* boss = GetBoss();
    // Phase time advances inside OnUpdate alone, so a pause freezes the timers and the phase goes
    // on from the same point afterwards.
    if (!boss || !boss->IsAlive() || _pausing) return;
    // Exactly 60 % already counts as the later stage: of 1000 health, 601 is still the first and
    // 600 is not. Healing above the mark during the dive suspends it, and it resumes at the same
    // step when health drops again.
    if (boss->Health() > LastStageHealth * boss->maxHealth) {
        if (_currentPhase1->Finished()) {
            // The switch takes an update of its own: the other phase is reset now and first runs
            // on the next one. The cast gives both branches the common base pointer type.
            _currentPhase1 = _currentPhase1 == &phase1A ? static_cast<BossPhase*>(&phase1B) : &phase1A;
            _currentPhase1->Reset();
        } else {
            _currentPhase1->OnUpdate();
        }
    } else if (phase2.Finished()) {
        _phase3Cycle.Update();
    } else {
        phase2.OnUpdate();
    }
}

namespace {
// Guards the bounds of a random draw: with a least of 0, 2 to 3 passes, while 3 to 2 and -1 to 2
// fail. The problem text is written on failure alone.
bool CheckCount(int min, int max, const char* minName, const char* maxName, int least, std::string& problem) {
    if (min >= least && min <= max) return true;
    problem = std::string("fields \"") + minName + "\" and \"" + maxName + "\": the count is drawn from " +
              minName + " to " + maxName + ", which must be at least " + std::to_string(least) +
              " and not above it";
    return false;
}
}  // namespace

// Stops at the first problem, with phase naming the block it lies in, or empty when it concerns
// the boss as a whole.
bool Shikigami::CheckData(std::string& phase, std::string& problem) const {
    phase.clear();
    if (!CheckPositive(moveSpeed, "moveSpeed", problem)) return false;
    std::vector<std::pair<const char*, int>> states = {
        {"Howl", -1},     {"Descend", -1},   {"Ascend", -1},        {"Shoot", -1},
        {"Hit-Left", -1}, {"Hit-Right", -1}, {"UnderHit-Left", -1}, {"UnderHit-Right", -1}};
    const std::pair<const char*, const Phase1A*> ranged[] = {
        {"phase1A", &phase1A}, {"phase3A1", &phase3A1}, {"phase3A2", &phase3A2}};
    for (const auto& [name, p] : ranged) {
        phase = name;
        if (p->randomCastModeArray.empty()) {
            problem = "field \"randomCastModeArray\" is empty: there is no cast mode to draw";
            return false;
        }
        if (!CheckCount(p->minCastCount, p->maxCastCount, "minCastCount", "maxCastCount", 0, problem))
            return false;
        const std::pair<int, std::pair<const Skills::SkillBase*, const char*>> modes[] = {
            {Phase1A::ModeUp, {p->skillUp, "skillUp"}},
            {Phase1A::ModeDown, {p->skillDown, "skillDown"}},
            {Phase1A::ModePlus, {p->skillPlus, "skillPlus"}}};
        for (const auto& [mode, skill] : modes) {
            // Only the modes its bag holds need a skill.
            if (std::find(p->randomCastModeArray.begin(), p->randomCastModeArray.end(), mode) ==
                p->randomCastModeArray.end())
                continue;
            if (!CheckSkill(skill.first, skill.second, problem)) return false;
        }
        // These are pointers into the phases' own strings, not copies; they hold because nothing
        // changes the phases before the states are checked at the end.
        states.push_back({p->skillUpAnimation.c_str(), -1});
        states.push_back({p->skillDownAnimation.c_str(), -1});
        states.push_back({p->skillPlusAnimation.c_str(), -1});
    }
    const std::pair<const char*, const Phase1B*> melee[] = {{"phase1B", &phase1B}, {"phase3B", &phase3B}};
    for (const auto& [name, p] : melee) {
        phase = name;
        if (!CheckCount(p->minAttackCount, p->maxAttackCount, "minAttackCount", "maxAttackCount", 0, problem))
            return false;
    }
    phase = "phase2";
    if (!CheckSkill(phase2.skillUp, "skillUp", problem) ||
        !CheckSkill(phase2.skillDown, "skillDown", problem) ||
        !CheckPositive(phase2.scendTime, "scendTime", problem))
        return false;
    phase = "phase3C";
    if (!CheckSkill(phase3C.skill, "skill", problem)) return false;
    // A volley drawn to 0 casts would draw again at every update and never end.
    if (!CheckCount(phase3C.minCasts, phase3C.maxCasts, "minCasts", "maxCasts", 1, problem)) return false;
    // After the last cast the timer stops growing once it reaches intervalBetweenCasts. With an
    // interval of 0.9 and a duration of 1 it would stay below what Finished asks for.
    if (phase3C.castAnimationDuration > phase3C.intervalBetweenCasts) {
        problem =
            "field \"castAnimationDuration\" is above \"intervalBetweenCasts\": the volley could never end";
        return false;
    }
    // A missing state is reported against the boss itself, since the collected list no longer
    // tells which phase a name came from.
    phase.clear();
    for (const auto& [state, layer] : states)
        if (!CheckStates({{state, layer}}, problem)) return false;
    return true;
}

}  // namespace BossAI
