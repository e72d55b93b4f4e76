/*
 * Plays a scripted fight in three successive stages: an opening scene, a chase with leaping
 * slashes, and a run beside the hero that brings in a second wave. StoryPeaRaider::Update first
 * applies gravity by hand and then forwards the frame to the earliest unfinished phase. The phases
 * share DownwardSlash and SummonMinions; a leap is launched there as a velocity and ended in
 * OnTriggerEnter2D, when the falling boss touches land. Start has to run before the first update,
 * because it records the ground height and works out the launch speed. Timed steps, such as
 * stopping the minions, run as routines beside the phases.
 */
#include "Scripts/BossAI/StoryPeaRaider.h"

#include <algorithm>

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterConstants.h"
#include "Scripts/Character/CharacterInputController.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Skills/SkillBase.h"

namespace BossAI {

RR_REGISTER_STRUCT(StoryPeaRaiderPhase0) {
    RR_FIELD(runSpeed);
    RR_FIELD(runDistance);
    RR_FIELD(stayTimeAfterRun);
    RR_FIELD(minions);
    RR_FIELD(stayTimeAfterDrop);
}

RR_REGISTER_STRUCT(StoryPeaRaiderPhase1) {
    RR_FIELD(runSpeed);
    RR_FIELD(fastRunSpeed);
    RR_FIELD(fastRunDistance);
    RR_FIELD(downwardSlashDistance);
    RR_FIELD(minDownwardSlashInterval);
    RR_FIELD(stayTimeAfterDrop);
}

RR_REGISTER_STRUCT(StoryPeaRaiderPhase2) {
    RR_FIELD(chaseDistance);
    RR_FIELD(summonX);
    RR_FIELD(stopX);
    RR_FIELD(minions);
}

RR_REGISTER(StoryPeaRaider, BossAIBase) {
    RR_REQUIRES(Engine::Rigidbody2D);
    RR_FIELD(phase0);
    RR_FIELD(phase1);
    RR_FIELD(phase2);
    RR_FIELD(downwardSlashAnimationTime);
    RR_FIELD(jumpSound);
    RR_FIELD(summonSound);
    RR_FIELD(downwardSlashSkill);
    RR_METHOD(SummonIfNotStaying);
    RR_METHOD(GotoPhase2);
}

using Engine::Vec2;
using Engine::Vec3;

namespace {
// Used both for the launch speed in Start and for the fall in Update. The two must agree, or the
// leap would no longer last downwardSlashAnimationTime.
constexpr float Gravity = Character::CharacterConstants::Gravity;
// How long the minions run in before they stop: the opening's and the second wave's.
constexpr float OpeningRunTime = 1.25f;
constexpr float SecondWaveRunTime = 2;

Character::ZombieCharacter* Hero() {
    return Character::ZombieCharacter::Current();
}

// A minion without a body or an animator simply skips that part.
void RunMinion(Engine::GameObject& minion, Vec2 velocity, const char* state) {
    if (auto* body = minion.GetComponent<Engine::Rigidbody2D>()) body->SetVelocity(velocity);
    if (auto* animator = minion.GetComponent<Engine::Animator>()) animator->Play(state);
}

// The height of the land's running surface at x (its ends beyond its length).
float SurfaceY(const Entities::Land& land, float x) {
    const Vec2 l = land.LeftPoint(), r = land.RightPoint();
    // A land with no width, or with its ends swapped, counts as flat at the left end's height;
    // this also keeps the division below from dividing by zero.
    if (r.x <= l.x) return l.y;
    // For ends at (0, 0) and (10, 2), x = 5 gives t = 0.5 and a height of 1, while x = 12 is
    // clamped to the right end and gives 2.
    const float t = std::clamp((x - l.x) / (r.x - l.x), 0.f, 1.f);
    return l.y + (r.y - l.y) * t;
}
}  // namespace

// --- Phase 0: the opening scene ---------------------------------------------------------------------------

bool StoryPeaRaiderPhase0::Finished() const {
    // Counted from the leap: its flight time plus the stay on the ground. _timeAfterJump does not
    // grow before the slash has been started.
    return _timeAfterJump >= AI().downwardSlashAnimationTime + stayTimeAfterDrop;
}

void StoryPeaRaiderPhase0::OnUpdate() {
    StoryPeaRaider& ai = AI();
    if (!_animationPlayed) {
        ai.Play("CrazySlash", 1);
        _animationPlayed = true;
        return;
    }
    if (_runDistance < runDistance) {
        // The last step is cut to what is left, so a long frame does not carry the boss past its
        // mark: with 0.1 units to go, a step of 0.2 becomes 0.1.
        const float step = std::min(runSpeed * BossAIBase::FrameTime(), runDistance - _runDistance);
        const Vec3 p = ai.transform().Position();
        ai.transform().SetPosition({p.x + step, p.y, p.z});
        _runDistance += step;
        // Reached on the step that completes the run, so the turn and the idle state are set once.
        if (_runDistance >= runDistance) {
            ai.transform().SetLocalScale({1, 1, 1});  // turns to face the hero
            ai.Play("Idle", 0);
        }
        return;
    }
    if (!_minionSummoned) {
        ai.SummonMinions(minions, OpeningRunTime);
        _minionSummoned = true;
        return;
    }
    if (_stayedTime < stayTimeAfterRun) {
        _stayedTime += BossAIBase::FrameTime();
        return;
    }
    // Without a hero there is no leap, but the routine and the timer still start, so the scene
    // comes to its end either way.
    if (!_attacked) {
        if (Character::ZombieCharacter* hero = Hero())
            ai.DownwardSlash(hero->transform().Position().x - ai.transform().Position().x);
        ai.StartRoutine(Plot());
        _attacked = true;
        return;
    }
    _timeAfterJump += BossAIBase::FrameTime();
    // Finished turns true within this update, and the boss's Update goes on to phase 1 from the
    // next one, so this plays once.
    if (Finished()) ai.Play("Run", 0);
}

Engine::Routine StoryPeaRaiderPhase0::Plot() {
    // StopMinions halts the same minions OpeningRunTime after their summoning, so the stay and
    // this half leap together have to last longer than that. A stay of 1 second and a leap of 0.8
    // give 1.4, past the 1.25; a shorter wait would let the minions be stopped again after they
    // set off.
    co_await Engine::Wait::Seconds(AI().downwardSlashAnimationTime * 0.5f);  // the top of the leap
    // The minions leave to the left at 7, 6.5, 6 and so on, which pulls the group apart. The
    // references are resolved again after the wait, as a minion may be gone by now.
    for (size_t i = 0; i < minions.size(); ++i)
        if (Engine::GameObject* m = minions[i].Get())
            RunMinion(*m, {-(7 - 0.5f * static_cast<float>(i)), 0}, "Run");
    // Looked up after the wait, for the same reason. From here on the hero runs in reverse and has
    // its abilities back; a module it lacks is skipped.
    Character::ZombieCharacter* hero = Hero();
    if (!hero) co_return;
    if (auto* movement = hero->MovementModule()) {
        movement->RunReverse = true;
        movement->SetRunSpeed(10);
    }
    if (auto* animation = hero->AnimationModule())
        animation->SetAnimation(Character::CharacterAnimation::Run);
    if (auto* input = hero->InputModule()) input->UnlockAllAbilities();
}

// --- Phase 1: the chase -----------------------------------------------------------------------------------

void StoryPeaRaiderPhase1::OnUpdate() {
    StoryPeaRaider& ai = AI();
    Character::ZombieCharacter* hero = Hero();
    Engine::Rigidbody2D* body = ai.GetRigidbody();
    if (!hero || !body) return;
    const float now = Engine::Time::GameTime();
    const float bossX = ai.transform().Position().x, heroX = hero->transform().Position().x;
    // No steering in the air or during the pause after a slash: setting a run speed here would
    // overwrite the horizontal speed that carries the leap.
    if (ai.transform().Position().y > ai.BaseY() ||
        now - _lastDownwardSlashTime < ai.downwardSlashAnimationTime + stayTimeAfterDrop)
        return;
    ai.PlayOnce("Run", 0);
    // Positive while the boss is to the right of the hero, so a negative speed closes the gap.
    const float behind = bossX - heroX;
    Vec2 v = body->Velocity();
    // With a fastRunDistance of 6, a gap above 6 runs fast, one of 5 or less runs at the normal
    // speed, and one in between changes nothing.
    if (behind > fastRunDistance) v.x = -fastRunSpeed;
    // Between the two thresholds the speed stays as it was, so it does not flicker at one distance.
    if (behind <= fastRunDistance - 1) v.x = -runSpeed;
    body->SetVelocity(v);
    if (behind <= downwardSlashDistance && now - _lastDownwardSlashTime > minDownwardSlashInterval) {
        // The lead is one second of the hero's running, less 3 units. With the boss at 10 and the
        // hero at 6 running at 5, the leap is -4 - 5 + 3 = -6 and aims at x = 4. A hero without a
        // movement module counts as standing.
        const float heroSpeed = hero->MovementModule() ? hero->MovementModule()->RunSpeed() : 0;
        // Aimed to land a little short of where the running hero will be.
        ai.DownwardSlash((heroX - bossX) - heroSpeed + 3);
        // This one stamp starts both the pause tested at the top and the minimum interval between
        // slashes.
        _lastDownwardSlashTime = now;
    }
}

// --- Phase 2: the second wave -----------------------------------------------------------------------------

void StoryPeaRaiderPhase2::OnUpdate() {
    StoryPeaRaider& ai = AI();
    Character::ZombieCharacter* hero = Hero();
    Engine::Rigidbody2D* body = ai.GetRigidbody();
    if (!hero || !body) return;
    // Done once: the boss is put at chaseDistance from the hero and back at ground height,
    // wherever the chase left it.
    if (!_distanceSet) {
        ai.transform().SetPosition({hero->transform().Position().x + chaseDistance, ai.BaseY(), 0});
        ai.Play("Run");
        _distanceSet = true;
    }
    const float heroSpeed = hero->MovementModule() ? hero->MovementModule()->RunSpeed() : 0;
    // Taking over the hero's speed on each update keeps the gap steady, even when that speed
    // changes.
    body->SetVelocity({-heroSpeed, 0});
    const float x = ai.transform().Position().x;
    // summonX and stopX are world positions, passed from right to left. summonX should not lie
    // left of stopX: with 4 and 10 the boss would halt at 10 and not get to the summoning.
    if (x <= summonX && !_minionsSummoned) {
        ai.SummonMinions(minions, SecondWaveRunTime);
        _minionsSummoned = true;
    }
    // Has to follow the speed set above, which is written again on each update and would otherwise
    // set the boss moving again.
    if (x <= stopX) {
        body->SetVelocity({0, 0});
        ai.Play("Idle");
    }
}

// --- The boss ---------------------------------------------------------------------------------------------

void StoryPeaRaider::Awake() {
    phase0.Bind(*this);
    phase1.Bind(*this);
    phase2.Bind(*this);
    BossAIBase::Awake();
}

void StoryPeaRaider::Start() {
    // The starting height serves as the ground level: gravity works above it, and phase 1 steers
    // the boss only when it is not above it.
    _baseY = transform().Position().y;
    // A body launched at speed v under gravity g is back at its height after 2v / g, so v is half
    // of time times gravity. For 0.8 seconds and a gravity of 20 this gives 8, with the top at 0.4
    // seconds.
    _jumpSpeed = downwardSlashAnimationTime * Gravity * 0.5f;
}

void StoryPeaRaider::Update() {
    Engine::Rigidbody2D* body = GetRigidbody();
    if (body && transform().Position().y > _baseY)
        body->SetVelocity(body->Velocity() + Vec2{0, -Gravity * BossAIBase::FrameTime()});
    if (!phase0.Finished())
        phase0.OnUpdate();
    else if (!phase1.Finished())
        phase1.OnUpdate();
    else
        phase2.OnUpdate();
}

// The distance is signed, negative to the left. Update changes the vertical speed alone, so the
// horizontal one is constant: -6 units in 0.8 seconds is -7.5.
void StoryPeaRaider::DownwardSlash(float jumpDistance) {
    Play("DownwardSlash", 0);
    if (Engine::Rigidbody2D* body = GetRigidbody())
        body->SetVelocity({jumpDistance / downwardSlashAnimationTime, _jumpSpeed});
    PlaySound(jumpSound);
}

// Plays the summoning gesture and its sound and nothing more; the minions come from SummonMinions.
// A boss with no horizontal speed is taken as standing and makes no gesture.
void StoryPeaRaider::SummonIfNotStaying() {
    Engine::Rigidbody2D* body = GetRigidbody();
    if (!body || body->Velocity().x == 0) return;
    Play("Summon", 1);
    PlaySound(summonSound);
}

void StoryPeaRaider::SummonMinions(const std::vector<Engine::Ref<Engine::GameObject>>& minions,
                                   float runTime) {
    // Empty references are passed over. At a speed of 8 the opening's 1.25 seconds bring the
    // minions in by 10 units and the second wave's 2 seconds by 16.
    for (const auto& ref : minions)
        if (Engine::GameObject* m = ref.Get()) {
            m->SetActive(true);
            RunMinion(*m, {-8, 0}, "Run");
        }
    StartRoutine(StopMinions(minions, runTime));
}

// The list is taken by value because the routine outlives the call that starts it; a reference
// could dangle by the time the wait is over.
Engine::Routine StoryPeaRaider::StopMinions(std::vector<Engine::Ref<Engine::GameObject>> minions,
                                            float after) {
    co_await Engine::Wait::Seconds(after);
    for (const auto& ref : minions)
        if (Engine::GameObject* m = ref.Get()) RunMinion(*m, {0, 0}, "Idle");
}

void StoryPeaRaider::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other || !other->gameObject()) return;
    Engine::GameObject* go = other->gameObject();
    if (!_reducedCharacterHealthToLow)
        if (auto* hero = go->GetComponent<Character::ZombieCharacter>(); hero && hero == Hero()) {
            Core::GamingRecorder* recorder = Core::GamingRecorder::Instance();
            const int before = recorder ? recorder->InjureTimes() : 0;
            // The damage is a share of the health the hero has left, not of its maximum: at a
            // share of 0.9, a hero with 80 loses 72. The flag below limits this to the first
            // contact, even if a shield took the hit.
            hero->GetDamage(HeavyHitShare * hero->Health());
            // The cut is the story's, not the player's mistake: it is no injury. Only an injury it really
            // made is taken back (a shielded hero's count stays as it was).
            if (recorder && recorder->InjureTimes() > before)
                recorder->SetInjureTimes(recorder->InjureTimes() - 1);
            _reducedCharacterHealthToLow = true;
        }
    Engine::Rigidbody2D* body = GetRigidbody();
    // Only a falling boss lands. Without the speed test, touching the land's trigger at take-off
    // would end the leap at once.
    if (const auto* land = go->GetComponent<Entities::Land>(); land && body && body->Velocity().y < 0) {
        const Vec3 p = transform().Position();
        // The trigger may fire with the boss already a little inside the land, so it is set on the
        // surface before it is stopped and the slash is cast.
        transform().SetPosition({p.x, SurfaceY(*land, p.x), 0});
        body->SetVelocity({0, 0});
        Cast(downwardSlashSkill, 0);
    }
}

bool StoryPeaRaider::CheckData(std::string& phase, std::string& problem) const {
    phase.clear();
    // DownwardSlash divides by this time, so zero cannot be allowed.
    if (!CheckPositive(downwardSlashAnimationTime, "downwardSlashAnimationTime", problem)) return false;
    if (!CheckSkill(downwardSlashSkill, "downwardSlashSkill", problem)) return false;
    phase = "phase0";
    // With no speed the opening run would not cover its distance, and the scene would stand still
    // there.
    if (!CheckPositive(phase0.runSpeed, "runSpeed", problem)) return false;
    phase = "phase1";
    if (!CheckPositive(phase1.runSpeed, "runSpeed", problem)) return false;
    if (!CheckPositive(phase1.fastRunSpeed, "fastRunSpeed", problem)) return false;
    phase.clear();
    // The layers match those given to Play: the slashing and summoning gestures on layer 1, the
    // leap, idle and run on layer 0.
    return CheckStates({{"CrazySlash", 1}, {"Summon", 1}, {"DownwardSlash", 0}, {"Idle", 0}, {"Run", 0}},
                       problem);
}

}  // namespace BossAI
