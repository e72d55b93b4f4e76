/*
 * Keeps a boss at an anchor plus a relative position and gives its phases shared tools for moving,
 * animating, casting and drawing flight paths. Awake takes the anchor from where the object was
 * made; a phase then changes relativePosition, for example through MoveTowards, and Place turns it
 * into a world position, once more in LateUpdate. RandomRun builds a path that FlyRun flies point
 * by point, casting on arrival. The path code relies on data that passed the Check functions: an
 * area large enough, a step and a speed above 0.
 */
#include "Scripts/Core/BossAI/BossAIBase.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Cached.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Character/CharacterConstants.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Skills/SkillBase.h"
#include "Scripts/Utils/MoveUtil.h"

namespace BossAI {

RR_REGISTER(BossAIBase, Engine::Behaviour) {
    // The rigidbody is not listed as required, so code that uses GetRigidbody has to allow for a
    // boss without one.
    RR_REQUIRES(Entities::Boss, Engine::Animator);
    RR_FIELD(useRelativePosition);
    RR_FIELD(relativePosition);
    RR_FIELD(simulatePhysics);
}

using Engine::Vec2;

Entities::Boss* BossAIBase::GetBoss() const {
    return Engine::CachedComponent(gameObject(), _boss);
}

Engine::Animator* BossAIBase::GetAnimator() const {
    return Engine::CachedComponent(gameObject(), _animator);
}

Engine::Rigidbody2D* BossAIBase::GetRigidbody() const {
    return Engine::CachedComponent(gameObject(), _rigidbody);
}

Vec2 BossAIBase::AnchorPoint() const {
    if (Character::ZombieCharacter* hero = Character::ZombieCharacter::Current())
        return {hero->transform().Position().x, _anchorY};
    return {_anchorX, _anchorY};
}

void BossAIBase::Place() {
    const Vec2 at = AnchorPoint();
    // Kept for AnchorPoint, which falls back on it once there is no hero: the boss then holds the
    // x of its last placement instead of jumping.
    _anchorX = at.x;
    transform().SetPosition(Engine::Vec3(at.x + relativePosition.x, at.y + relativePosition.y, 0));
}

void BossAIBase::SetRelativePosition(Vec2 value) {
    relativePosition = value;
    Place();
}

void BossAIBase::Awake() {
    const Engine::Vec3 p = transform().Position();
    // Read before Place can move the object; taken afterwards, the height would already hold
    // relativePosition.y, and the next placement would add it a second time.
    _anchorY = p.y;
    // Until a hero exists the boss stays where it was made.
    _anchorX = p.x - relativePosition.x;
    // The x offset was taken out above so that anchor plus offset gives back the starting x: made
    // at x 12 with an offset of 5, the anchor is 7 and 7 + 5 is 12 again.
    if (useRelativePosition && Character::ZombieCharacter::Current()) Place();
}

void BossAIBase::LateUpdate() {
    if (!useRelativePosition) return;
    if (simulatePhysics) {
        const float dt = Engine::Time::DeltaTime();
        // Velocity changes before the position does, so this frame's gravity already counts in
        // this frame's step.
        _velocity.y -= Character::CharacterConstants::Gravity * dt;
        relativePosition = relativePosition + _velocity * dt;
        // Landing needs a downward velocity, so a jump that starts at height 0 is not cancelled on
        // its first frame. The x velocity is kept, and a boss that lands while moving sideways
        // slides on until a phase changes it.
        if (_velocity.y < 0 && relativePosition.y <= 0) {
            _velocity.y = 0;
            relativePosition.y = 0;
        }
    }
    Place();
}

bool BossAIBase::MoveTowards(Vec2 target, float speed) {
    SetRelativePosition(
        Utils::MoveUtil::MoveTowards(relativePosition, target, speed * Engine::Time::DeltaTime()));
    return relativePosition == target;
}

void BossAIBase::Play(const char* state, int layer) {
    if (Engine::Animator* a = GetAnimator()) a->Play(state, layer);
}

void BossAIBase::PlayOnce(const char* state, int layer) {
    Engine::Animator* a = GetAnimator();
    if (!a) return;
    // IsInState is asked about one definite layer, so -1 has to be resolved first. If no layer
    // holds the state, it stays -1 and the call goes on to Play as it is.
    if (layer < 0 && a->controller) {
        // The layer Play would pick: the first that holds the state.
        const auto& layers = a->controller->layers;
        for (size_t i = 0; i < layers.size() && layer < 0; ++i)
            if (layers[i].FindState(state) >= 0) layer = static_cast<int>(i);
    }
    if (layer >= 0 && a->IsInState(state, layer)) return;
    a->Play(state, layer);
}

void BossAIBase::Cast(Skills::SkillBase* skill, float delay) {
    Entities::Boss* boss = GetBoss();
    if (skill && boss) skill->Cast(*boss, delay);
}

Engine::RoutineHandle BossAIBase::CastAfter(Skills::SkillBase* skill, float delay,
                                            Engine::RoutineHandle previous) {
    return RestartRoutine(DelayedCast(skill, delay), previous);
}

Engine::RoutineHandle BossAIBase::RestartRoutine(Engine::Routine routine, Engine::RoutineHandle previous) {
    StopRoutine(previous);
    return StartRoutine(std::move(routine));
}

// The skill pointer is held across the wait, so the skill must outlive it. The Boss is looked up
// by Cast after the wait, not when the routine is made.
Engine::Routine BossAIBase::DelayedCast(Skills::SkillBase* skill, float delay) {
    co_await Engine::Wait::Seconds(delay);
    Cast(skill);
}

void BossAIBase::PlaySound(Engine::AudioClip* clip) const {
    if (!clip) return;
    if (Core::AudioManager* audio = Core::AudioManager::Instance())
        audio->PlaySound(clip, transform().Position(), 1, false, 0);
}

void BossAIBase::Activate(const Engine::Ref<Engine::GameObject>& effect) {
    if (Engine::GameObject* go = effect.Get()) go->SetActive(true);
}

float BossAIBase::FrameTime() {
    return Engine::Time::DeltaTime();
}

namespace {
// Far more than any area that passes the data check needs (a fitting point has a fair chance on every
// draw); it only keeps a run from hanging on data that slipped past it.
constexpr int MaxDraws = 10000;

Vec2 Draw(Vec2 min, Vec2 max) {
    const float x = Engine::Random::Range(min.x, max.x);
    const float y = Engine::Random::Range(min.y, max.y);
    return {x, y};
}
}  // namespace

Vec2 BossAIBase::NextPointInArea(Vec2 min, Vec2 max, Vec2 last) {
    const bool hasLast = last != Vec2{};
    Vec2 candidate = Draw(min, max);
    // With last at (2, 0), a draw of (2.5, 0) is 0.5 away and is drawn again, while (5, 0) is 3
    // away and is kept. After MaxDraws draws the latest one is returned even if it does not fit.
    for (int i = 1; hasLast && i < MaxDraws; ++i) {
        const float d = (candidate - last).Magnitude();
        if (d >= 1 && d <= 4) break;
        candidate = Draw(min, max);
    }
    return candidate;
}

Vec2 BossAIBase::NextStartPoint(Vec2 min, Vec2 max, bool hasAvoid, Vec2 avoid) {
    Vec2 candidate = Draw(min, max);
    for (int i = 1; hasAvoid && i < MaxDraws && (candidate - avoid).Magnitude() < 1; ++i)
        candidate = Draw(min, max);
    return candidate;
}

Utils::Path BossAIBase::VerticalRun(Vec2 start, int count, float step, float minY, float maxY, int sign) {
    std::vector<Vec2> points;
    // A negative count would turn into a huge size_t, so it is raised to 0 and the path comes out
    // empty.
    points.reserve(static_cast<size_t>(std::max(count, 0)));
    Vec2 s = start;
    for (int i = 0; i < count; ++i) {
        points.push_back(s);
        // From y 1.5 going up, with step 1 and limits 0 to 3, five points lie at 1.5, 2.5, 1.5,
        // 0.5 and 1.5. Both tests cannot hold at once in an area at least two steps tall, which
        // CheckRun demands.
        if (s.y - step < minY)
            sign = 1;
        else if (s.y + step > maxY)
            sign = -1;
        s.y += static_cast<float>(sign) * step;
    }
    return Utils::Path(std::move(points));
}

Utils::Path BossAIBase::RandomRun(Vec2 min, Vec2 max, const Utils::Path* last, float step, int maxCount) {
    const bool hasLast = last && !last->points.empty();
    const Vec2 start = NextStartPoint(min, max, hasLast, hasLast ? last->points.front() : Vec2{});
    const int sign = Engine::Random::Range(0, 2) == 0 ? 1 : -1;
    // The upper bound is left out of the draw, hence the + 1: a maxCount of 5 gives 3, 4 or 5
    // points.
    const int count = Engine::Random::Range(3, maxCount + 1);
    return VerticalRun(start, count, step, min.y, max.y, sign);
}

bool BossAIBase::FlyRun(Utils::Path& run, float speed, float mouthOpenTime, Skills::SkillBase* skill,
                        int mouthLayer) {
    const Vec2 target = run.CurrentPoint();
    if (relativePosition == target) return false;
    const bool reached = MoveTowards(target, speed);
    // The mouth opens as the boss nears the run's first point, so the first cast is never a surprise.
    if ((relativePosition - run.points.front()).Magnitude() / speed <= mouthOpenTime)
        PlayOnce("MouthOpen", mouthLayer);
    if (!reached) return false;
    // The cast comes before the step to the next point, so the last point gets its shot too before
    // the mouth closes.
    Cast(skill);
    run.NextPoint();
    if (!run.ReachedEnd()) return false;
    Play("MouthClose", mouthLayer);
    return true;
}

bool BossAIBase::CheckData(std::string&, std::string&) const {
    return true;
}

bool BossAIBase::CheckArea(Vec2 min, Vec2 max, const char* minName, const char* maxName,
                           std::string& problem) {
    // Tested before the diagonal, whose length is the same for swapped corners and would let them
    // pass. Equal coordinates are allowed: a flat area 2 units long is accepted.
    if (min.x > max.x || min.y > max.y) {
        problem = std::string("field \"") + minName + "\" must not lie above or right of \"" + maxName + "\"";
        return false;
    }
    // Every point of an area at least 2 across its diagonal has points 1 to 4 units away in it.
    if (!((max - min).Magnitude() >= 2)) {
        problem = std::string("fields \"") + minName + "\" and \"" + maxName +
                  "\": the area must be at least 2 units across its diagonal, or no next point 1 to 4 "
                  "units away can be drawn";
        return false;
    }
    return true;
}

bool BossAIBase::CheckRun(Vec2 min, Vec2 max, float step, const char* name, std::string& problem) {
    // Written as a negation so that NaN is refused too. It has to come before the height test,
    // which a negative step would pass.
    if (!(step > 0)) {
        problem =
            std::string("field \"") + name + "\" must be above 0, or a run never gets past its first point";
        return false;
    }
    if (max.y - min.y < 2 * step) {
        problem = std::string("field \"") + name +
                  "\": the area must be at least two steps tall, or a run leaves it";
        return false;
    }
    return true;
}

bool BossAIBase::CheckSkill(const Skills::SkillBase* skill, const char* name, std::string& problem) {
    if (skill) return true;
    problem = std::string("field \"") + name + "\" names no skill to cast";
    return false;
}

bool BossAIBase::CheckPositive(float value, const char* name, std::string& problem) {
    if (value > 0) return true;
    problem = std::string("field \"") + name + "\" must be above 0, or the boss never gets anywhere";
    return false;
}

bool BossAIBase::CheckStates(std::initializer_list<std::pair<const char*, int>> states,
                             std::string& problem) const {
    const Engine::Animator* a = GetAnimator();
    if (!a || !a->controller) {
        problem = "needs an Animator with a controller on the same object";
        return false;
    }
    const auto& layers = a->controller->layers;
    for (const auto& [state, layer] : states) {
        bool found = false;
        // A layer number beyond the controller's layers matches nothing, so it is reported as a
        // missing state.
        for (size_t i = 0; i < layers.size() && !found; ++i)
            if (layer < 0 || static_cast<int>(i) == layer) found = layers[i].FindState(state) >= 0;
        if (!found) {
            problem = "the Animator's controller has no state \"" + std::string(state) + "\"" +
                      (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()) +
                      ", which it plays";
            return false;
        }
    }
    return true;
}

}  // namespace BossAI
