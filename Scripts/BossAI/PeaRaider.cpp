/*
 * The boss first plays a scripted entrance: it runs to a jump point, leaps, pauses and runs on to
 * its standing place, cutting down objects with a given name prefix on the way. It then stands
 * idle until a trigger has set the battle flag, after which Update runs a cycle of slashes and
 * summons for as long as the boss lives. Both attack types take their timing from CastBeat, which
 * works on fields kept in the phase. Action_OnDeath closes the fight by bringing the hero to a
 * halt.
 */
#include "Scripts/BossAI/PeaRaider.h"

#include <string_view>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterConstants.h"
#include "Scripts/Character/CharacterInputController.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Entities/FollowCamera.h"
#include "Scripts/Features/CollisionDamage.h"
#include "Scripts/Skills/HeroPoints.h"
#include "Scripts/Skills/SkillBase.h"

namespace BossAI {

RR_REGISTER_STRUCT(PeaRaiderPhase0) {
    RR_FIELD(jumpPointX);
    RR_FIELD(jumpSound);
    RR_FIELD(runSpeed);
    RR_FIELD(stayTimeBeforeJump);
    RR_FIELD(stayTimeAfterDrop);
    RR_FIELD(stayPointX);
}

RR_REGISTER_STRUCT(PeaRaiderPhase1A) {
    RR_FIELD(skillOnLand);
    RR_FIELD(skillOnSky);
    RR_FIELD(castInterval);
    RR_FIELD(durationRange);
}

RR_REGISTER_STRUCT(PeaRaiderPhase1B) {
    RR_FIELD(skill);
    RR_FIELD(castInterval);
    RR_FIELD(durationRange);
}

RR_REGISTER(PeaRaider, BossAIBase) {
    RR_FIELD(phase0);
    RR_FIELD(phase1A);
    RR_FIELD(phase1B1);
    RR_FIELD(phase1B2);
    RR_FIELD(deserterName);
    // A trigger's callback starts the battle ("PeaRaider.BattleStarted=true").
    t.template Method<&PeaRaider::SetBattleStarted>("BattleStarted");
    RR_METHOD(Action_OnDeath);
}

using Engine::Vec2;
using Engine::Vec3;

namespace {
constexpr float JumpTime = 0.7f;  // a leap at the hero's jump speed is back on the anchor height after this

// The beat the slashes and the summons share: the first update draws the phase's duration, each later one
// counts towards the next cast (the count is kept across resets); true on the update a cast is due.
bool CastBeat(bool& initialized, float& remaining, float& timeBeforeCast, Vec2 durationRange,
              float interval) {
    // The fields come in by reference, so the beat goes on from update to update. With an interval
    // of 1 s and frames of 0.3 s a cast is due at 1.2 s; the extra 0.2 s is dropped, so the
    // interval is a minimum. An interval of 0 would never be due, as the count cannot be below it.
    bool due = false;
    if (!initialized) {
        remaining = Engine::Random::Range(durationRange.x, durationRange.y);
        initialized = true;
    } else if (timeBeforeCast < interval) {
        timeBeforeCast += BossAIBase::FrameTime();
        if (timeBeforeCast >= interval) {
            due = true;
            timeBeforeCast = 0;
        }
    }
    // The duration runs down from the very first update and may go below 0; the phase decides when
    // to act on that.
    remaining -= BossAIBase::FrameTime();
    return due;
}
}  // namespace

// --- Phase 0: the entrance --------------------------------------------------------------------------------

void PeaRaiderPhase0::OnUpdate() {
    // Each flag or timer guards one step, and every step but the last returns, so the steps run
    // strictly in order over many updates.
    PeaRaider& ai = AI();
    if (!_movedToJumpPoint) {
        ai.MoveTowards({jumpPointX, 0}, runSpeed);
        // Only x is compared, and exactly, so the step relies on MoveTowards ending on the jump
        // point.
        if (ai.RelativePosition().x == jumpPointX) {
            ai.SetVelocity({0, 0});
            _movedToJumpPoint = true;
        }
        return;
    }
    if (_stayedTimeBeforeJump < stayTimeBeforeJump) {
        _stayedTimeBeforeJump += BossAIBase::FrameTime();
        return;
    }
    if (!_jumped) {
        ai.Play("JumpAndDrop");
        // The run speed carries the leap forwards while the jump speed lifts it; the velocity is
        // left alone until JumpTime has passed.
        ai.SetVelocity({runSpeed, Character::CharacterConstants::JumpSpeed});
        ai.PlaySound(jumpSound);
        _jumped = true;
        return;
    }
    if (_timeAfterJump < JumpTime) {
        _timeAfterJump += BossAIBase::FrameTime();
        if (_timeAfterJump >= JumpTime) ai.SetVelocity({0, 0});
        return;
    }
    // The same timer measures the leap and the pause after it: with a stayTimeAfterDrop of 1 the
    // boss stops at 0.7 s and runs on at 1.7 s. Each velocity change happens once, on the update
    // that crosses the limit.
    if (_timeAfterJump < stayTimeAfterDrop + JumpTime) {
        _timeAfterJump += BossAIBase::FrameTime();
        if (_timeAfterJump >= stayTimeAfterDrop + JumpTime) ai.SetVelocity({runSpeed, 0});
        return;
    }
    if (ai.RelativePosition().x >= stayPointX) {
        // Puts the boss back on the exact place, as a frame can carry it past stayPointX. It also
        // sets y to exactly 0, the height PeaRaiderPhase1A::Finished tests for.
        ai.SetRelativePosition({stayPointX, 0});
        ai.SetVelocity({0, 0});
        _finished = true;
    }
}

// --- Phase 1A: slashes ------------------------------------------------------------------------------------

bool PeaRaiderPhase1A::Finished() const {
    // The remaining time means nothing before CastBeat has drawn it, hence _initialized. The
    // height test holds the phase open during a leap, so the next phase does not begin in mid-air.
    return _initialized && _remainingTime <= 0 && AI().RelativePosition().y == 0;
}

void PeaRaiderPhase1A::OnUpdate() {
    // An even draw between the two slashes. The routine runs on the boss and no handle is kept, so
    // a castInterval above 1.2 s, the length of the longer slash, is what keeps two of them from
    // overlapping.
    if (CastBeat(_initialized, _remainingTime, _timeBeforeCast, durationRange, castInterval))
        AI().StartRoutine(Engine::Random::Value() > 0.5f ? LandSlash() : JumpSlash());
}

// The cast comes at 0.35 s, half of JumpTime, and the boss turns back at 1.2 s, about half a
// second after landing.
Engine::Routine PeaRaiderPhase1A::JumpSlash() {
    PeaRaider& ai = AI();
    // Turned round to face the hero: the tell of every slash.
    ai.transform().SetLocalScale({1, 1, 1});
    ai.Play("JumpAndDrop");
    ai.SetVelocity({0, Character::CharacterConstants::JumpSpeed});
    ai.Play("Slash", 1);
    co_await Engine::Wait::Seconds(0.35f);  // the top of the leap
    ai.Cast(skillOnSky, 0);
    co_await Engine::Wait::Seconds(0.85f);
    ai.transform().SetLocalScale({-1, 1, 1});
}

// The boss turns 0.25 s before the blow as a warning, then animation and cast start together; it
// turns back at 0.75 s. The height stays at 0, so the phase may end while this is still running.
Engine::Routine PeaRaiderPhase1A::LandSlash() {
    PeaRaider& ai = AI();
    ai.transform().SetLocalScale({1, 1, 1});
    co_await Engine::Wait::Seconds(0.25f);
    ai.Play("Slash", 1);
    ai.Cast(skillOnLand, 0);
    co_await Engine::Wait::Seconds(0.5f);
    ai.transform().SetLocalScale({-1, 1, 1});
}

// --- Phase 1B: summons ------------------------------------------------------------------------------------

void PeaRaiderPhase1B::OnUpdate() {
    // No routine is needed here: the skill and its animation start on the same update, and the
    // boss keeps its place and facing.
    if (CastBeat(_initialized, _remainingTime, _timeBeforeCast, durationRange, castInterval)) {
        AI().Cast(skill, 0);
        AI().Play("Summon", 1);
    }
}

// --- The boss ---------------------------------------------------------------------------------------------

void PeaRaider::Awake() {
    // The phases are bound before the base class wakes, so they already know their boss during
    // BossAIBase::Awake.
    phase0.Bind(*this);
    phase1A.Bind(*this);
    phase1B1.Bind(*this);
    phase1B2.Bind(*this);
    BossAIBase::Awake();
}

void PeaRaider::Start() {
    // The battle always opens with the slashes; the bag takes over after them.
    _phase1Cycle = PhaseCycle({&phase1A, &phase1B1, &phase1B2}, &phase1A);
}

// The entrance runs regardless of health or the battle flag. After it, a missing or dead boss
// stops the cycle, and no further casts are started.
void PeaRaider::Update() {
    if (!phase0.Finished()) {
        phase0.OnUpdate();
        return;
    }
    Entities::Boss* boss = GetBoss();
    if (!_battleStarted || !boss || !boss->IsAlive()) return;
    _phase1Cycle.Update();
}

// Works only during the entrance. The name is matched as a prefix, so "Guard" also matches "Guard
// (1)"; an empty deserterName would match every object and is ruled out first. Names shorter than
// the prefix are fine, as substr cuts to what is there.
void PeaRaider::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (phase0.Finished() || deserterName.empty() || !other || !other->gameObject()) return;
    Engine::GameObject* go = other->gameObject();
    if (std::string_view(go->Name()).substr(0, deserterName.size()) != deserterName) return;
    Play("Slash");
    StartRoutine(CutDown(Engine::Ref<Engine::GameObject>(go)));
}

// The blow lands 0.1 s after the animation starts. The object may be gone by then, so the routine
// holds a Ref, taken by value to outlive the call, and looks it up again after the wait.
Engine::Routine PeaRaider::CutDown(Engine::Ref<Engine::GameObject> deserter) {
    co_await Engine::Wait::Seconds(0.1f);
    if (Engine::GameObject* go = deserter.Get())
        if (auto* damage = go->GetComponent<Features::CollisionDamage>()) damage->DestroySelf();
}

// Turns the boss round, then stops the hero: idle animation, no run speed, back on the base point,
// camera and abilities off. Each part is looked up separately, so a missing one does not keep the
// others from being handled.
void PeaRaider::Action_OnDeath() {
    transform().SetLocalScale({1, 1, 1});
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    if (!hero) return;
    if (auto* animation = hero->AnimationModule())
        animation->SetAnimation(Character::CharacterAnimation::Idle);
    if (auto* movement = hero->MovementModule()) movement->SetRunSpeed(0);
    const Vec2 base = Skills::HeroPoints::BasePoint(*hero);
    hero->transform().SetPosition(Vec3(base.x, base.y, 0));
    if (auto* camera = Entities::FollowCamera::Instance()) camera->SetEnabled(false);
    if (auto* input = hero->InputModule()) input->LockAllAbilities();
}

bool PeaRaider::CheckData(std::string& phase, std::string& problem) const {
    phase = "phase0";
    if (!CheckPositive(phase0.runSpeed, "runSpeed", problem)) return false;
    struct Timed {
        const char* name;
        float castInterval;
        Vec2 durationRange;
        const Skills::SkillBase* skill;
        const char* skillName;
    };
    // The three timed phases share the same rules, so they are put in one table; skillOnSky
    // belongs to the slashes alone and is checked after the loop.
    const Timed timed[] = {
        {"phase1A", phase1A.castInterval, phase1A.durationRange, phase1A.skillOnLand, "skillOnLand"},
        {"phase1B1", phase1B1.castInterval, phase1B1.durationRange, phase1B1.skill, "skill"},
        {"phase1B2", phase1B2.castInterval, phase1B2.durationRange, phase1B2.skill, "skill"}};
    for (const Timed& p : timed) {
        phase = p.name;
        if (!CheckSkill(p.skill, p.skillName, problem)) return false;
        // CastBeat never reports a cast for an interval of 0, so the value must be positive.
        if (!CheckPositive(p.castInterval, "castInterval", problem)) return false;
        // Equal ends are allowed and give a fixed duration. Written as a negated condition it also
        // rejects NaN, for which both comparisons are false.
        if (!(p.durationRange.x >= 0 && p.durationRange.x <= p.durationRange.y)) {
            problem =
                "field \"durationRange\": the shortest duration (x) must be 0 or more and not above the "
                "longest (y)";
            return false;
        }
    }
    phase = "phase1A";
    if (!CheckSkill(phase1A.skillOnSky, "skillOnSky", problem)) return false;
    // The animation states belong to no single phase, so a failure here is reported without a
    // phase name. Slash is listed twice because the entrance plays it without a second argument
    // and the slashes play it with 1.
    phase.clear();
    return CheckStates({{"JumpAndDrop", -1}, {"Slash", -1}, {"Slash", 1}, {"Summon", 1}}, problem);
}

}  // namespace BossAI
