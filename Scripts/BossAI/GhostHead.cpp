/*
 * Each frame the boss works out its stage from whether the entrance is over and how much health is
 * left, then updates the one phase that belongs to that stage. Phases 1, 1 extra, 2A and 2C fly to
 * a point and then start a routine that plays the mouth animations and casts. The two sides meet
 * in shared fields: a routine's last lines are what let later updates pick a new point or see the
 * phase as finished. Awake must bind the phases before they update, and Start builds the cycle
 * that the health-based choice falls through to below half.
 */
#include "Scripts/BossAI/GhostHead.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Skills/SkillBase.h"

namespace BossAI {

using Engine::Vec2;
using Ghost = GhostHead;

using GhostHeadPhase0 = GhostHead::Phase0;
// These registrations list just the settings; the underscored fields are run state and start from
// the defaults in the header.
RR_REGISTER_STRUCT(GhostHeadPhase0) {
    RR_FIELD(firstStayPoint);
    RR_FIELD(moveSpeed);
    RR_FIELD(mouthOpeningTime);
    RR_FIELD(stayTime);
    RR_FIELD(howlSound);
}
using GhostHeadPhase1 = GhostHead::Phase1;
RR_REGISTER_STRUCT(GhostHeadPhase1) {
    RR_FIELD(moveSpeed);
    RR_FIELD(stayTimeBeforeCast);
    RR_FIELD(castAreaMin);
    RR_FIELD(castAreaMax);
    RR_FIELD(skill);
}
using GhostHeadPhase1Extra = GhostHead::Phase1Extra;
RR_REGISTER_STRUCT(GhostHeadPhase1Extra) {
    RR_FIELD(stayPoint);
    RR_FIELD(moveSpeed);
    RR_FIELD(speakSound);
    RR_FIELD(chargeUpAnimationDuration);
    RR_FIELD(skill);
}
using GhostHeadPhase2A = GhostHead::Phase2A;
RR_REGISTER_STRUCT(GhostHeadPhase2A) {
    RR_FIELD(duration);
    RR_FIELD(moveSpeed);
    RR_FIELD(stayTimeBeforeCast);
    RR_FIELD(castAreaMin);
    RR_FIELD(castAreaMax);
    RR_FIELD(skill);
}
using GhostHeadPhase2B = GhostHead::Phase2B;
RR_REGISTER_STRUCT(GhostHeadPhase2B) {
    RR_FIELD(castGroups);
    RR_FIELD(moveSpeed);
    RR_FIELD(stayTimeBeforeCastGroup);
    RR_FIELD(castAreaMin);
    RR_FIELD(castAreaMax);
    RR_FIELD(distanceBetweenCastPoints);
    RR_FIELD(maxCastEachGroup);
    RR_FIELD(skill);
}
using GhostHeadPhase2C = GhostHead::Phase2C;
RR_REGISTER_STRUCT(GhostHeadPhase2C) {
    RR_FIELD(castCount);
    RR_FIELD(moveSpeed);
    RR_FIELD(stayTimeBeforeCast);
    RR_FIELD(castAreaMin);
    RR_FIELD(castAreaMax);
    RR_FIELD(skill);
}

// phase2B1 and phase2B2 are two sets of settings for one type, each with its own path and group
// count.
RR_REGISTER(GhostHead, BossAIBase) {
    RR_FIELD(phase0);
    RR_FIELD(phase1);
    RR_FIELD(phase1Extra);
    RR_FIELD(phase2A);
    RR_FIELD(phase2B1);
    RR_FIELD(phase2B2);
    RR_FIELD(phase2C);
    RR_FIELD(mouthOpenTime);
    RR_FIELD(mouthOpenTimePerCast);
    RR_FIELD(chargeUpOnHalfHealth);
    RR_FIELD(escapeAfterDeath);
    RR_FIELD(pot);
}

// Bind hands each phase this boss, which the phases then reach through AI(); an update before it
// would have no boss to work on.
void GhostHead::Awake() {
    BossAIBase::Awake();
    phase0.Bind(*this);
    phase1.Bind(*this);
    phase1Extra.Bind(*this);
    phase2A.Bind(*this);
    phase2B1.Bind(*this);
    phase2B2.Bind(*this);
    phase2C.Bind(*this);
}

void GhostHead::Start() {
    _randomPhase2Generator = PhaseCycle({&phase2A, &phase2B1, &phase2B2, &phase2C});
}

// Without a boss both this and MaxHealth give 0, which CurrentStage reads as dead once the
// entrance is over.
float GhostHead::Health() const {
    const Entities::Boss* boss = GetBoss();
    return boss ? boss->Health() : 0;
}

float GhostHead::MaxHealth() const {
    const Entities::Boss* boss = GetBoss();
    return boss ? boss->maxHealth : 0;
}

// The order of the tests matters. The entrance comes first, so health plays no part until it is
// over. Exactly half health already counts as low: with a maximum of 100, 51 still gives Casts,
// while 50 gives ChargedAttack, or Patterns when that attack is done or switched off. Death is
// tested last, which works because Phase1Extra::Finished also turns true at zero health.
GhostHead::Stage GhostHead::CurrentStage() const {
    if (!phase0.Finished()) return Stage::Entrance;
    const float h = Health();
    if (h > Phase1Above * MaxHealth()) return Stage::Casts;
    if (chargeUpOnHalfHealth && !phase1Extra.Finished()) return Stage::ChargedAttack;
    if (h > 0) return Stage::Patterns;
    return Stage::Dead;
}

// Picks by the same stage as Update but advances nothing, so asking does not disturb the phases or
// the cycle.
BossPhase* GhostHead::ChoosePhase() {
    switch (CurrentStage()) {
        case Stage::Entrance:
            return &phase0;
        case Stage::Casts:
            return &phase1;
        case Stage::ChargedAttack:
            return &phase1Extra;
        case Stage::Patterns:
            return _randomPhase2Generator.Current();
        case Stage::Dead:
            break;
    }
    return nullptr;
}

void GhostHead::Update() {
    switch (CurrentStage()) {
        case Stage::Entrance:
            phase0.OnUpdate();
            break;
        case Stage::Casts:
            phase1.OnUpdate();
            break;
        case Stage::ChargedAttack:
            phase1Extra.OnUpdate();
            break;
        case Stage::Patterns:
            _randomPhase2Generator.Update();
            break;
        case Stage::Dead:
            // The clock runs only when the escape is switched on; otherwise the dead boss stays
            // where it is.
            if (!escapeAfterDeath) break;
            _timeAfterDeath += FrameTime();
            if (_timeAfterDeath >= EscapeAfter) {
                // It turns to face forward and flies off ahead of the hero.
                transform().SetLocalScale(Engine::Vec3(-1, 1, 1));
                // Added on every update after the wait, with no end point: a frame of 0.02 s moves
                // it 0.1 units.
                SetRelativePosition(RelativePosition() + Vec2(EscapeSpeed * FrameTime(), 0));
            }
            break;
    }
    // Set afresh each frame, whatever the stage, so the pot also shows during the entrance if
    // health is above half. An empty reference is skipped.
    if (Engine::SpriteRenderer* p = pot.Get()) p->SetEnabled(Health() > Phase1Above * MaxHealth());
}

// --- Phase 0: the entrance -----------------------------------------------------------------------------

void Ghost::Phase0::OnUpdate() {
    // The stay is counted only after the arrival, so a long flight does not shorten it. Finished
    // compares that same count with stayTime, which means a stayTime of 0 skips the whole
    // entrance, flight included.
    GhostHead& ai = AI();
    if (!_reachedStayPoint) {
        if (ai.MoveTowards(firstStayPoint, moveSpeed)) {
            ai.Play("MouthOpen-Howl");
            ai.PlaySound(howlSound);
            _reachedStayPoint = true;
        }
        return;
    }
    // This test runs before the time is added, and updates stop once the count reaches stayTime.
    // The mouth therefore closes only if mouthOpeningTime is short enough to leave an update in
    // between; the defaults of 1 and 2 s do.
    if (!_mouthClosed && _stayedTime >= mouthOpeningTime) {
        ai.Play("MouthClose");
        _mouthClosed = true;
    }
    _stayedTime += FrameTime();
}

// --- Phase 1: casts from random points, more as health goes ---------------------------------------------

int Ghost::Phase1::CastCount() const {
    const float m = AI().MaxHealth();
    const float h = AI().Health();
    // Counts whole tenths of lost health; the guard avoids dividing by a maximum of 0. With 60 of
    // 100 left, 40 / 10 gives 4, the draw from 2 up to 4 gives 2 or 3, and the visit has 3 or 4
    // casts. Phase 1 runs above half health, so lost stays at 4 or less there.
    const int lost = m > 0 ? static_cast<int>((m - h) / (m / 10)) : 0;
    return Engine::Random::Range(lost / 2, lost) + 1;
}

// A visit advances by at most one step per update: draw a point, hover, fly, report arrival. The
// state lives in the struct, so the caller must call it every update and must call Done when its
// series ends, or no further point is drawn.
bool CastVisit::Update(GhostHead& ai, Vec2 areaMin, Vec2 areaMax, float moveSpeed, float stayTime) {
    // Equal points mean that the previous visit is done. Both start out equal, so the very first
    // update draws a point too.
    if (point == last) {
        point = BossAIBase::NextPointInArea(areaMin, areaMax, last);
        stayed = 0;
        casted = false;
        return false;
    }
    // The hover is spent at the old place, before the flight; a cast follows the arrival without
    // another pause.
    if (stayed < stayTime) {
        stayed += BossAIBase::FrameTime();
        return false;
    }
    // The comparison is exact, so it relies on MoveTowards ending on the point itself.
    if (ai.RelativePosition() != point) {
        ai.MoveTowards(point, moveSpeed);
        return false;
    }
    // While the series runs the boss is still at the point, and this flag keeps it from being
    // started again on each update.
    if (casted) return false;
    casted = true;
    return true;
}

void Ghost::Phase1::OnUpdate() {
    GhostHead& ai = AI();
    // The number of casts is drawn on arrival, so health lost during the hover and the flight
    // already counts.
    if (_visit.Update(ai, castAreaMin, castAreaMax, moveSpeed, stayTimeBeforeCast))
        _visit.routine = ai.RestartRoutine(CastSeries(CastCount()), _visit.routine);
}

// Opens the mouth, casts n times and closes it again. With the default times a series of 4 takes
// 0.5 + 4 * 0.3 + 0.5 = 2.2 s, during which OnUpdate just waits.
Engine::Routine Ghost::Phase1::CastSeries(int n) {
    GhostHead& ai = AI();
    ai.Play("MouthOpen");
    co_await Engine::Wait::Seconds(ai.mouthOpenTime);
    for (int i = 0; i < n; ++i) {
        ai.Cast(skill);
        co_await Engine::Wait::Seconds(ai.mouthOpenTimePerCast);
    }
    // Brought down to half by this series: the charged attack follows at once, mouth still open.
    if (ai.chargeUpOnHalfHealth && ai.Health() <= Phase1Above * ai.MaxHealth()) co_return;
    ai.Play("MouthClose");
    co_await Engine::Wait::Seconds(ai.mouthOpenTime);
    // Called only after the mouth has closed, so the next hover cannot begin under an open mouth.
    // The early return above skips it, as phase 1 then hands over to the charged attack.
    _visit.Done();
}

// --- Phase 1 extra: the charged attack at half health ---------------------------------------------------

bool Ghost::Phase1Extra::Finished() const {
    // Zero health counts as finished because the routine that sets _finished ends with the boss.
    // Without this test a death during the attack would hold the stage at ChargedAttack.
    return _finished || AI().Health() <= 0;
}

void Ghost::Phase1Extra::OnUpdate() {
    GhostHead& ai = AI();
    if (ai.RelativePosition() != stayPoint) {
        ai.MoveTowards(stayPoint, moveSpeed);
        return;
    }
    // One branch is taken per update: the animation starts, its time is counted, then the cast
    // routine is started once. After that the updates do nothing until the routine sets _finished.
    if (!_animationPlayed) {
        ai.Play("ChargeUp");
        ai.PlaySound(speakSound);
        _animationPlayed = true;
    } else if (_timeAfterPlayAnimation < chargeUpAnimationDuration) {
        _timeAfterPlayAnimation += FrameTime();
    } else if (!_casted) {
        // On the Boss, so that its death ends the attack.
        if (Entities::Boss* boss = ai.GetBoss()) boss->StartRoutine(ChargedCast());
        _casted = true;
    }
}

Engine::Routine Ghost::Phase1Extra::ChargedCast() {
    GhostHead& ai = AI();
    ai.Play("MouthOpen");
    co_await Engine::Wait::Seconds(ai.mouthOpenTime);
    ai.Cast(skill, ai.mouthOpenTime);
    // Keeps the mouth open for as long as the skill lasts; without a skill there is nothing to
    // wait for.
    co_await Engine::Wait::Seconds(skill ? skill->Duration() : 0);
    ai.Play("MouthClose");
    co_await Engine::Wait::Seconds(ai.mouthOpenTime);
    // Set after the mouth has closed, which holds the patterns back until then.
    _finished = true;
}

// --- Phase 2A: timed single casts -----------------------------------------------------------------------

void Ghost::Phase2A::OnUpdate() {
    GhostHead& ai = AI();
    // Time counts in every update, including the hover and the cast. Finished also wants the hover
    // count at 0, so with a hover above 0 a visit under way when the duration runs out is still
    // completed.
    _time += FrameTime();
    // Equal points mark a finished visit, as in CastVisit. Reset clears only _time, so a point
    // already drawn is used when the phase comes round again.
    if (_currentCastPoint == _lastCastPoint) {
        _currentCastPoint = NextPointInArea(castAreaMin, castAreaMax, _lastCastPoint);
        return;
    }
    if (_stayedTimeBeforeCast < stayTimeBeforeCast) {
        _stayedTimeBeforeCast += FrameTime();
        return;
    }
    if (ai.RelativePosition() == _currentCastPoint) {
        if (!_casted) {
            ai.Play("MouthOpenClose");
            _lastRoutine = ai.RestartRoutine(CastOnce(), _lastRoutine);
            _casted = true;
        }
        return;
    }
    ai.MoveTowards(_currentCastPoint, moveSpeed);
}

// Times the cast to the single MouthOpenClose animation: with the default mouthOpenTime it falls
// 0.5 s after the start, and the visit ends at 1 s.
Engine::Routine Ghost::Phase2A::CastOnce() {
    GhostHead& ai = AI();
    co_await Engine::Wait::Seconds(ai.mouthOpenTime);
    ai.Cast(skill);
    co_await Engine::Wait::Seconds(ai.mouthOpenTime);
    // These three resets belong together, with no wait between them, so OnUpdate never sees a
    // half-finished visit.
    _lastCastPoint = _currentCastPoint;
    _stayedTimeBeforeCast = 0;
    _casted = false;
}

// --- Phase 2B: cast runs --------------------------------------------------------------------------------

Utils::Path Ghost::Phase2B::NextCastPath() {
    // The first run has no earlier path to pass on, hence the null.
    return RandomRun(castAreaMin, castAreaMax, _hasPath ? &_attackPath : nullptr, distanceBetweenCastPoints,
                     maxCastEachGroup);
}

void Ghost::Phase2B::OnUpdate() {
    GhostHead& ai = AI();
    // Reset leaves _castGroupFinished alone, so a phase that comes round again first draws a new
    // path instead of repeating its last one.
    if (!_hasPath || _castGroupFinished) {
        _castGroupFinished = false;
        _attackPath = NextCastPath();
        _hasPath = true;
        return;
    }
    if (_stayedTimeBeforeCastGroup < stayTimeBeforeCastGroup) {
        _stayedTimeBeforeCastGroup += FrameTime();
        return;
    }
    // FlyRun is called every update until it reports the end of the run. Only then does the group
    // count: with castGroups at 2 the phase finishes after the second run.
    if (!ai.FlyRun(_attackPath, moveSpeed, ai.mouthOpenTime, skill, -1)) return;
    _stayedTimeBeforeCastGroup = 0;
    _castGroupFinished = true;
    _castedGroups += 1;
}

// --- Phase 2C: triple casts -----------------------------------------------------------------------------

void Ghost::Phase2C::OnUpdate() {
    GhostHead& ai = AI();
    if (_visit.Update(ai, castAreaMin, castAreaMax, moveSpeed, stayTimeBeforeCast))
        _visit.routine = ai.RestartRoutine(CastThree(), _visit.routine);
}

Engine::Routine Ghost::Phase2C::CastThree() {
    GhostHead& ai = AI();
    ai.Play("MouthOpen");
    co_await Engine::Wait::Seconds(ai.mouthOpenTime);
    for (int i = 0; i < 3; ++i) {
        ai.Cast(skill);
        co_await Engine::Wait::Seconds(ai.mouthOpenTimePerCast);
    }
    ai.Play("MouthClose");
    co_await Engine::Wait::Seconds(ai.mouthOpenTime);
    // The visit is marked done and counted in one go, after the mouth has closed, so a castCount
    // of 2 means two full visits and six casts.
    _visit.Done();
    _castedCount += 1;
}

// --- Data -----------------------------------------------------------------------------------------------

bool GhostHead::CheckData(std::string& phase, std::string& problem) const {
    // Runs before a phase name is set, since these states are shared by several phases.
    if (!CheckStates({{"MouthOpen-Howl", -1}, {"MouthOpen", -1}, {"MouthClose", -1}, {"MouthOpenClose", -1}},
                     problem))
        return false;
    if (chargeUpOnHalfHealth && !CheckStates({{"ChargeUp", -1}}, problem)) return false;
    phase = "phase0";
    // The phases wait until they arrive, so a speed must be positive for them to get past the
    // flight. Checks stop at the first failure, which leaves phase naming the place and problem
    // the reason.
    if (!CheckPositive(phase0.moveSpeed, "moveSpeed", problem)) return false;
    phase = "phase1";
    if (!CheckPositive(phase1.moveSpeed, "moveSpeed", problem) ||
        !CheckArea(phase1.castAreaMin, phase1.castAreaMax, "castAreaMin", "castAreaMax", problem) ||
        !CheckSkill(phase1.skill, "skill", problem))
        return false;
    // With the charged attack switched off its settings are not used, so they may stay unset.
    if (chargeUpOnHalfHealth) {
        phase = "phase1Extra";
        if (!CheckPositive(phase1Extra.moveSpeed, "moveSpeed", problem) ||
            !CheckSkill(phase1Extra.skill, "skill", problem))
            return false;
    }
    phase = "phase2A";
    if (!CheckPositive(phase2A.moveSpeed, "moveSpeed", problem) ||
        !CheckArea(phase2A.castAreaMin, phase2A.castAreaMax, "castAreaMin", "castAreaMax", problem) ||
        !CheckSkill(phase2A.skill, "skill", problem))
        return false;
    for (const auto& [name, p] :
         {std::pair<const char*, const Phase2B*>{"phase2B1", &phase2B1}, {"phase2B2", &phase2B2}}) {
        phase = name;
        if (!CheckPositive(p->moveSpeed, "moveSpeed", problem) ||
            !CheckArea(p->castAreaMin, p->castAreaMax, "castAreaMin", "castAreaMax", problem) ||
            !CheckRun(p->castAreaMin, p->castAreaMax, p->distanceBetweenCastPoints,
                      "distanceBetweenCastPoints", problem) ||
            !CheckSkill(p->skill, "skill", problem))
            return false;
        if (p->maxCastEachGroup < 3) {
            problem = "field \"maxCastEachGroup\" must be at least 3 (a run has 3 points or more)";
            return false;
        }
    }
    // On success phase still holds this last name, so the caller has to go by the return value.
    phase = "phase2C";
    return CheckPositive(phase2C.moveSpeed, "moveSpeed", problem) &&
           CheckArea(phase2C.castAreaMin, phase2C.castAreaMax, "castAreaMin", "castAreaMax", problem) &&
           CheckSkill(phase2C.skill, "skill", problem);
}

}  // namespace BossAI
