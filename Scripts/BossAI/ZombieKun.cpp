/*
 * Drives a boss whose phase follows from its health. Each frame Update runs the phase that
 * ChoosePhase picks: first the entrance, then one chosen by the health left, and the departure
 * once none is left. Below the health limit two phases take turns through the shared flag
 * _inPhase3, which each of them flips when its drawn duration is over. The phases keep their
 * timers when another takes over, and a shot waiting for the mouth to open belongs to the boss
 * rather than to a phase. Awake must bind the phases before the first Update.
 */
#include "Scripts/BossAI/ZombieKun.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Skills/SkillBase.h"
#include "Scripts/UI/Subtitle.h"

namespace BossAI {

using Engine::Vec2;
using Kun = ZombieKun;

using ZombieKunPhase0 = ZombieKun::Phase0;
RR_REGISTER_STRUCT(ZombieKunPhase0) {
    RR_FIELD(firstStayPoint);
    RR_FIELD(moveSpeed);
    RR_FIELD(stayTime);
}
using ZombieKunPhase1 = ZombieKun::Phase1;
RR_REGISTER_STRUCT(ZombieKunPhase1) {
    RR_FIELD(moveSpeed);
    RR_FIELD(stayTimeBeforeShoot);
    RR_FIELD(shootAreaMin);
    RR_FIELD(shootAreaMax);
}
using ZombieKunPhase2 = ZombieKun::Phase2;
RR_REGISTER_STRUCT(ZombieKunPhase2) {
    RR_FIELD(moveSpeed);
    RR_FIELD(stayTimeBeforeShoot);
    RR_FIELD(shootAreaMin);
    RR_FIELD(shootAreaMax);
    RR_FIELD(distanceBetweenShoots);
    RR_FIELD(minDuration);
    RR_FIELD(maxDuration);
}
using ZombieKunPhase3 = ZombieKun::Phase3;
RR_REGISTER_STRUCT(ZombieKunPhase3) {
    RR_FIELD(minDuration);
    RR_FIELD(maxDuration);
    RR_FIELD(firstStayTime);
    RR_FIELD(stayTimeBeforeShoot);
}
using ZombieKunPhase4 = ZombieKun::Phase4;
RR_REGISTER_STRUCT(ZombieKunPhase4) {
    RR_FIELD(stayTime);
    RR_FIELD(leavePoint);
    RR_FIELD(leaveText);
    RR_FIELD(moveSpeed);
}

RR_REGISTER(ZombieKun, BossAIBase) {
    RR_FIELD(howlEffect);
    RR_FIELD(howlSound);
    RR_FIELD(mouthOpenTime);
    RR_FIELD(skillInPhase12);
    RR_FIELD(skillInPhase3);
    RR_FIELD(phase0);
    RR_FIELD(phase1);
    RR_FIELD(phase2);
    RR_FIELD(phase3);
    RR_FIELD(phase4);
}

void ZombieKun::Awake() {
    BossAIBase::Awake();
    phase0.Bind(*this);
    phase1.Bind(*this);
    phase2.Bind(*this);
    phase3.Bind(*this);
    phase4.Bind(*this);
}

// With maxHealth 1000, a health of 601 gives phase 1, 600 gives phase 2 or 3, and 0 gives phase 4.
// The choice is made afresh each frame, so health that rises above the limit leads back to phase
// 1. Without a Boss the health counts as 0, which means phase 4 as soon as the entrance is over.
BossPhase& ZombieKun::ChoosePhase() {
    if (!phase0.Finished()) return phase0;
    const Entities::Boss* boss = GetBoss();
    const float health = boss ? boss->Health() : 0;
    if (boss && health > Phase1Above * boss->maxHealth) return phase1;
    // The two phases are different types, so one side needs the cast to their common base for the
    // conditional to have a single type.
    if (health > 0) return _inPhase3 ? static_cast<BossPhase&>(phase3) : phase2;
    return phase4;
}

void ZombieKun::Update() {
    ChoosePhase().OnUpdate();
}

void ZombieKun::Howl() {
    // An unset effect drops only the rings; the sound is played either way.
    if (Engine::GameObject* howl = howlEffect.Get()) {
        // Switched off and on, so a second howl plays its rings again; it stays on afterwards.
        howl->SetActive(false);
        howl->SetActive(true);
    }
    PlaySound(howlSound);
}

void ZombieKun::ShootAfterMouthOpens() {
    // The handle is kept on the boss, so a shot started in phase 1 is still known here if the
    // phase changes before the mouth is open.
    _shootRoutine = CastAfter(skillInPhase12, mouthOpenTime, _shootRoutine);
}

// --- Phase 0: the entrance ---------------------------------------------------------------------------------

void Kun::Phase0::OnUpdate() {
    ZombieKun& ai = AI();
    if (!_reachedStayPoint) {
        if (ai.MoveTowards(firstStayPoint, moveSpeed)) {
            _reachedStayPoint = true;
            ai.Play("MouthOpen", MouthLayer);
            ai.Howl();
        }
        return;
    }
    // The frame that fills the timer also makes Finished true, so the mouth is closed once and the
    // next frame runs another phase. A stayTime of 0 would count as finished before the flight and
    // skip the whole entrance.
    _stayedTime += FrameTime();
    if (_stayedTime >= stayTime) ai.Play("MouthClose", MouthLayer);
}

// --- Phase 1: single shots
// ----------------------------------------------------------------------------------

Vec2 Kun::Phase1::NextShootPoint() const {
    return NextPointInArea(shootAreaMin, shootAreaMax, _lastShootPoint);
}

void Kun::Phase1::OnUpdate() {
    ZombieKun& ai = AI();
    // Equal points mean that a new target is needed. Both start out equal, so the first frame
    // draws one, and a draw that returns the last point is simply repeated on the next frame.
    if (_shootPoint == _lastShootPoint) {
        _shootPoint = NextShootPoint();
        return;
    }
    if (_stayedTimeBeforeCast < stayTimeBeforeShoot) {
        _stayedTimeBeforeCast += FrameTime();
        return;
    }
    // Arrival is an exact comparison, so it relies on MoveTowards ending on the point itself. The
    // mouth opens on the frame after the arrival.
    if (ai.RelativePosition() == _shootPoint) {
        ai.Play("MouthOpenClose", MouthLayer);
        ai.ShootAfterMouthOpens();
        _stayedTimeBeforeCast = 0;
        // Making the two points equal is what asks for the next draw, so this must come after the
        // shot at the current point has been started.
        _lastShootPoint = _shootPoint;
        return;
    }
    ai.MoveTowards(_shootPoint, moveSpeed);
}

// --- Phase 2: shot runs
// -------------------------------------------------------------------------------------

Utils::Path Kun::Phase2::NextShootPath() {
    // The previous run is passed along once there is one; before that _shootPath has not been
    // drawn, hence nullptr. The 5 is the upper limit of shots in a run.
    return RandomRun(shootAreaMin, shootAreaMax, _hasPath ? &_shootPath : nullptr, distanceBetweenShoots, 5);
}

void Kun::Phase2::OnUpdate() {
    ZombieKun& ai = AI();
    const float dt = FrameTime();
    _escapedTime += dt;
    // Zero marks a duration that has not been drawn, so minDuration has to be above 0; a drawn 0
    // would be drawn again each frame. The clock restarts with the draw because time from the last
    // visit is still in it.
    if (_duration == 0) {
        _duration = Engine::Random::Range(minDuration, maxDuration);
        _escapedTime = 0;
        return;
    }
    if (!_hasPath || _shootPath.ReachedEnd()) {
        _shootPath = NextShootPath();
        _hasPath = true;
        return;
    }
    if (_stayedTimeBeforeShoot < stayTimeBeforeShoot) {
        _stayedTimeBeforeShoot += dt;
        return;
    }
    if (!ai.FlyRun(_shootPath, moveSpeed, ai.mouthOpenTime, ai.skillInPhase12, MouthLayer)) return;
    _stayedTimeBeforeShoot = 0;
    // Tested only at the end of a run, so a run is not cut short by the clock: with 7 s drawn, a
    // run ending at 6.5 s is followed by another, and the handover waits for that one. Clearing
    // _duration makes the next visit draw a new one.
    if (_escapedTime >= _duration) {
        ai._inPhase3 = true;
        _duration = 0;
    }
}

// --- Phase 3: bursts
// ----------------------------------------------------------------------------------------

void Kun::Phase3::OnUpdate() {
    ZombieKun& ai = AI();
    const float dt = FrameTime();
    _escapedTime += dt;
    if (_duration == 0) {
        _duration = Engine::Random::Range(minDuration, maxDuration);
        _escapedTime = 0;
        // Starting below zero lengthens only the first wait: with 1 and 2 s the timer climbs from
        // -1 to 2, which takes 3 s, and later bursts follow after 2 s.
        _stayedTimeBeforeShoot = -firstStayTime;
        return;
    }
    if (_stayedTimeBeforeShoot < stayTimeBeforeShoot) {
        _stayedTimeBeforeShoot += dt;
        // With a wait of 2 s and 0.5 s for the mouth, this holds from 1.5 s until the burst, so
        // PlayOnce is used for the repeated frames.
        if (_stayedTimeBeforeShoot >= stayTimeBeforeShoot - ai.mouthOpenTime)
            ai.PlayOnce("MouthOpen", MouthLayer);
        return;
    }
    ai.Cast(ai.skillInPhase3);
    _stayedTimeBeforeShoot = 0;
    // The first wait counts towards the duration. With 6 s drawn and bursts at about 3, 5 and 7 s,
    // the one at 7 s is the last.
    if (_escapedTime >= _duration) {
        ai.Play("MouthClose", MouthLayer);
        ai._inPhase3 = false;
        _duration = 0;
    }
}

// --- Phase 4: leaving
// ---------------------------------------------------------------------------------------

void Kun::Phase4::OnUpdate() {
    ZombieKun& ai = AI();
    if (!_howled) {
        ai.Howl();
        _howled = true;
        return;
    }
    // With <= even a stayTime of 0 enters this block, so the mouth is closed and the words are
    // shown before the flight. The inner test is true once, on the frame that passes the limit.
    if (_stayedTime <= stayTime) {
        _stayedTime += FrameTime();
        if (_stayedTime > stayTime) {
            ai.Play("MouthClose", MouthLayer);
            if (!leaveText.empty()) UI::Subtitle::Show(leaveText, 3);
        }
        return;
    }
    // The boss is removed on the frame after it reaches the point, again by exact comparison.
    if (ai.RelativePosition() == leavePoint)
        ai.gameObject()->world()->Destroy(ai.gameObject());
    else
        ai.MoveTowards(leavePoint, moveSpeed);
}

// --- Data
// ---------------------------------------------------------------------------------------------------

bool ZombieKun::CheckData(std::string& phase, std::string& problem) const {
    if (!CheckStates({{"MouthOpen", MouthLayer}, {"MouthClose", MouthLayer}, {"MouthOpenClose", MouthLayer}},
                     problem))
        return false;
    phase = "phase0";
    if (!CheckPositive(phase0.moveSpeed, "moveSpeed", problem)) return false;
    phase = "phase1";
    if (!CheckPositive(phase1.moveSpeed, "moveSpeed", problem) ||
        !CheckArea(phase1.shootAreaMin, phase1.shootAreaMax, "shootAreaMin", "shootAreaMax", problem))
        return false;
    // The skill serves phases 1 and 2 but is tested once, so a missing one is reported under
    // phase1.
    if (!CheckSkill(skillInPhase12, "skillInPhase12", problem)) return false;
    phase = "phase2";
    // The area is tested before the run, so CheckRun is only asked about an area that has passed
    // CheckArea.
    if (!CheckPositive(phase2.moveSpeed, "moveSpeed", problem) ||
        !CheckArea(phase2.shootAreaMin, phase2.shootAreaMax, "shootAreaMin", "shootAreaMax", problem) ||
        !CheckRun(phase2.shootAreaMin, phase2.shootAreaMax, phase2.distanceBetweenShoots,
                  "distanceBetweenShoots", problem))
        return false;
    phase = "phase3";
    if (!CheckSkill(skillInPhase3, "skillInPhase3", problem)) return false;
    phase = "phase4";
    return CheckPositive(phase4.moveSpeed, "moveSpeed", problem);
}

}  // namespace BossAI
