/*
 * Plays a boss scene as a fixed sequence of phases. Each frame Update asks ChoosePhase which phase
 * is due and lets that one alone act; a phase keeps its own timers and counts and reaches the
 * shared skill, sounds and mouth states through AI(). Progress runs one way, since the shot counts
 * only rise and the flag of the first phase is only ever set. Awake has to bind the phases before
 * the first Update, and CheckData tests the values the phases rely on.
 */
#include "Scripts/BossAI/StoryZombieKun.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Skills/SkillBase.h"

namespace BossAI {

using Engine::Vec2;
using Story = StoryZombieKun;

using StoryZombieKunPhase0 = StoryZombieKun::Phase0;
// Private progress such as _finished or _shotTimes is left out of these field lists.
RR_REGISTER_STRUCT(StoryZombieKunPhase0) {
    RR_FIELD(firstStayPoint);
    RR_FIELD(moveSpeed);
}
using StoryZombieKunPhase1 = StoryZombieKun::Phase1;
RR_REGISTER_STRUCT(StoryZombieKunPhase1) {
    RR_FIELD(moveSpeed);
    RR_FIELD(stayTimeAfterOneShoot);
    RR_FIELD(shootPoints);
}
using StoryZombieKunPhase2 = StoryZombieKun::Phase2;
RR_REGISTER_STRUCT(StoryZombieKunPhase2) {
    RR_FIELD(moveSpeed);
    RR_FIELD(stayTimeAfterOneShoot);
    RR_FIELD(shootPaths);
}
using StoryZombieKunPhase3 = StoryZombieKun::Phase3;
RR_REGISTER_STRUCT(StoryZombieKunPhase3) {
    RR_FIELD(speedToChargeStayPoint);
    RR_FIELD(chargeSpeed);
    RR_FIELD(chargeStayPoint);
    RR_FIELD(stayTimeHowling);
    RR_FIELD(stayTimeAfterAim);
    RR_FIELD(howlEffect);
    RR_FIELD(redEyeEffect);
    RR_FIELD(chargeEffect);
}

RR_REGISTER(StoryZombieKun, BossAIBase) {
    RR_FIELD(skill);
    RR_FIELD(mouthOpenTime);
    RR_FIELD(howlSound);
    RR_FIELD(phase0);
    RR_FIELD(phase1);
    RR_FIELD(phase2);
    RR_FIELD(phase3);
}

void StoryZombieKun::Awake() {
    BossAIBase::Awake();
    phase0.Bind(*this);
    phase1.Bind(*this);
    phase2.Bind(*this);
    phase3.Bind(*this);
}

// The tests run in script order, so a later phase gets its turn only when the earlier ones report
// Finished. A phase with an empty list is finished from the start (0 shots >= 0 points) and is
// passed over without a frame of its own.
BossPhase& StoryZombieKun::ChoosePhase() {
    if (!phase0.Finished()) return phase0;
    if (!phase1.Finished()) return phase1;
    if (phase2.Finished()) return phase3;
    return phase2;
}

void StoryZombieKun::Update() {
    ChoosePhase().OnUpdate();
}

void Story::Phase0::OnUpdate() {
    if (AI().MoveTowards(firstStayPoint, moveSpeed)) _finished = true;
}

void Story::Phase1::OnUpdate() {
    StoryZombieKun& ai = AI();
    // The timer starts at 0 and returns to 0 after each shot, so every flight is preceded by a
    // full wait. With a wait of 1 s and frames of 0.25 s, four frames wait and the fifth starts to
    // fly.
    if (_stayedTimeBeforeCast < stayTimeAfterOneShoot) {
        _stayedTimeBeforeCast += FrameTime();
        return;
    }
    // _shotTimes doubles as the index of the next point. It stays in range because ChoosePhase
    // runs this phase only while _shotTimes is below the size of the list.
    if (!ai.MoveTowards(shootPoints[static_cast<size_t>(_shotTimes)], moveSpeed)) return;
    ai.Play("MouthOpenClose", MouthLayer);
    // The cast comes mouthOpenTime later from a routine, while the shot is counted at once. After
    // the last point the next phase may therefore already be running when the shot leaves.
    _shootRoutine = ai.CastAfter(ai.skill, ai.mouthOpenTime, _shootRoutine);
    _stayedTimeBeforeCast = 0;
    ++_shotTimes;
}

void Story::Phase2::OnUpdate() {
    StoryZombieKun& ai = AI();
    if (_stayedTimeBeforeCast < stayTimeAfterOneShoot) {
        _stayedTimeBeforeCast += FrameTime();
        // Reached with a full timer only on the frame that completes the wait, so the mouth opens
        // once per path. The opening depends on a wait above 0, as a wait of 0 skips this block.
        if (_stayedTimeBeforeCast >= stayTimeAfterOneShoot) ai.Play("MouthOpen", MouthLayer);
        return;
    }
    // A reference is needed here: the progress along the path is kept in the Path itself, and a
    // copy would begin again at its first point every frame.
    Utils::Path& path = shootPaths[static_cast<size_t>(_shotTimes)];
    if (ai.RelativePosition() == path.CurrentPoint()) return;
    if (!ai.MoveTowards(path.CurrentPoint(), moveSpeed)) return;
    ai.Cast(ai.skill);
    path.NextPoint();
    // The wait and the mouth states belong to whole paths, not to points: between two points of
    // one path the boss flies on at once with its mouth open. Here _shotTimes counts finished
    // paths, so two paths of three points give six shots but a count of 2.
    if (path.ReachedEnd()) {
        ai.Play("MouthClose", MouthLayer);
        _stayedTimeBeforeCast = 0;
        ++_shotTimes;
    }
}

// Each step is guarded by its own member and returns, so a frame does the work of one step and the
// next step begins a frame later. The order of the blocks is the order of the scene.
void Story::Phase3::OnUpdate() {
    StoryZombieKun& ai = AI();
    const float dt = FrameTime();
    if (!_reachedChargeStayPoint) {
        if (ai.MoveTowards(chargeStayPoint, speedToChargeStayPoint)) {
            ai.Play("MouthOpen", MouthLayer);
            Activate(howlEffect);
            ai.PlaySound(ai.howlSound);
            _reachedChargeStayPoint = true;
        }
        return;
    }
    if (_stayedTimeBeforeCharge < stayTimeHowling) {
        _stayedTimeBeforeCharge += dt;
        // The mouth starts to close early enough to be shut when the howl ends: with 2 s of
        // howling and 0.5 s for the mouth, from 1.5 s on. The condition holds on several frames,
        // hence PlayOnce and not Play.
        if (_stayedTimeBeforeCharge >= stayTimeHowling - ai.mouthOpenTime)
            ai.PlayOnce("MouthClose", MouthLayer);
        return;
    }
    // A zero direction stands for "not aimed yet". While the direction is zero, this block runs
    // again on the next frame and the charge does not begin.
    if (_chargeDirection == Vec2{}) {
        // Taken once: a hero that moves afterwards is not followed.
        const Vec2 from = ai.AnchorPoint() + ai.RelativePosition();
        const Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
        const Vec2 to = hero ? hero->CenterPoint() : from;
        _chargeDirection = (to - from).Normalized();
        Activate(redEyeEffect);
        return;
    }
    if (_stayedTimeAfterAim < stayTimeAfterAim) {
        _stayedTimeAfterAim += dt;
        if (_stayedTimeAfterAim >= stayTimeAfterAim) Activate(chargeEffect);
        return;
    }
    // The direction is a difference of two points, so it needs no anchor and can be added to the
    // relative position as it is. At speed 20 a frame of 0.02 s moves the boss 0.4 units.
    ai.SetRelativePosition(ai.RelativePosition() + _chargeDirection * (chargeSpeed * dt));
}

// `phase` is set before each group of tests, so on failure it names the group that `problem`
// belongs to. If the mouth states fail, it keeps what the caller put in.
bool StoryZombieKun::CheckData(std::string& phase, std::string& problem) const {
    if (!CheckStates({{"MouthOpen", MouthLayer}, {"MouthClose", MouthLayer}, {"MouthOpenClose", MouthLayer}},
                     problem))
        return false;
    phase = "phase0";
    if (!CheckPositive(phase0.moveSpeed, "moveSpeed", problem)) return false;
    phase = "phase1";
    if (!CheckPositive(phase1.moveSpeed, "moveSpeed", problem)) return false;
    // The skill is demanded only where a shot will be made, so a script without points and paths
    // may leave it unset.
    if (!phase1.shootPoints.empty() && !CheckSkill(skill, "skill", problem)) return false;
    phase = "phase2";
    if (!CheckPositive(phase2.moveSpeed, "moveSpeed", problem)) return false;
    // A point the boss already stands on when it heads there is never shot at (the flight ends before it
    // begins), and the script would stop there for good.
    Vec2 at = phase1.shootPoints.empty() ? phase0.firstStayPoint : phase1.shootPoints.back();
    for (size_t i = 0; i < phase2.shootPaths.size(); ++i) {
        if (phase2.shootPaths[i].points.empty()) {
            problem = "field \"shootPaths\": path " + std::to_string(i) + " has no point to fly to";
            return false;
        }
        for (size_t k = 0; k < phase2.shootPaths[i].points.size(); ++k) {
            const Vec2 next = phase2.shootPaths[i].points[k];
            if (at == next) {
                problem = "field \"shootPaths\": point " + std::to_string(k) + " of path " +
                          std::to_string(i) +
                          " is where the boss already is, so it would wait there for good";
                return false;
            }
            // Carried over from one path to the next: if path 0 ends at (2, 1) and path 1 starts
            // at (2, 1), point 0 of path 1 is refused.
            at = next;
        }
    }
    if (!phase2.shootPaths.empty() && !CheckSkill(skill, "skill", problem)) return false;
    phase = "phase3";
    return CheckPositive(phase3.speedToChargeStayPoint, "speedToChargeStayPoint", problem) &&
           CheckPositive(phase3.chargeSpeed, "chargeSpeed", problem);
}

}  // namespace BossAI
