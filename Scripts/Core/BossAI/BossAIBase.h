#pragma once
// The base of every boss behaviour. A boss is one scene object with a Boss creature, an animator,
// optionally a body, and one component derived from this class.
//
// The boss lives in the running hero's frame: its position is an anchor point that moves with the hero
// horizontally (the hero's x, the boss's height at creation) plus a relative position that its phases
// steer. The concrete boss picks one phase a frame in its Update and updates it; this class places the
// boss in LateUpdate, after the hero and the phase have moved, so the boss keeps pace in the same frame.
//
// The concrete boss answers CheckData for its phases: the stage is refused on load, naming the boss and
// the phase, when a phase would never finish a draw or has nothing to cast.
#include <initializer_list>
#include <string>
#include <utility>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"
#include "Scripts/Utils/Path.h"

namespace Engine {
class AudioClip;
class Animator;
class Rigidbody2D;
}  // namespace Engine
namespace Entities {
class Boss;
}
namespace Skills {
class SkillBase;
}

namespace BossAI {

// Two points are the same place when they are closer than about 0.00001: Vec2's own equality.
constexpr bool SamePoint(Engine::Vec2 a, Engine::Vec2 b) {
    return a == b;
}

class BossAIBase : public Engine::Behaviour {
    RR_TYPE(BossAIBase)
public:
    // Place the boss at anchor + relative position; off, the framework never moves it by itself.
    bool useRelativePosition = true;
    Engine::Vec2 relativePosition;
    // Gravity on Velocity, landing on the anchor height.
    bool simulatePhysics = false;

    Entities::Boss* GetBoss() const;
    Engine::Animator* GetAnimator() const;
    Engine::Rigidbody2D* GetRigidbody() const;

    // (the hero's x, the boss's height at creation); without a hero the last x it had.
    Engine::Vec2 AnchorPoint() const;
    Engine::Vec2 RelativePosition() const { return relativePosition; }
    // Stores the value and moves the boss there at once, also with useRelativePosition off.
    void SetRelativePosition(Engine::Vec2 value);
    Engine::Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Engine::Vec2 v) { _velocity = v; }

    // Helpers the phases share.
    // Moves the relative position towards `target` by speed × frame time; true once it is there.
    bool MoveTowards(Engine::Vec2 target, float speed);
    // Plays a state on `layer`, or on whichever layer holds it (-1).
    void Play(const char* state, int layer = -1);
    // The same, but nothing when that layer already plays the state: for calls repeated every frame of a
    // window, which would otherwise hold the state at its first frame and fire its start events again.
    void PlayOnce(const char* state, int layer = -1);
    // Casts from the boss's Boss; nothing without a skill or a Boss.
    void Cast(Skills::SkillBase* skill, float delay = 0);
    // Casts `delay` seconds from now from a routine of this component, so the cast still happens if the
    // boss dies meanwhile; stops `previous` first (a new wind-up drops the old one's shot).
    Engine::RoutineHandle CastAfter(Skills::SkillBase* skill, float delay, Engine::RoutineHandle previous);
    // Stops `previous` and starts `routine` on this component: a phase's cast series, one at a time.
    Engine::RoutineHandle RestartRoutine(Engine::Routine routine, Engine::RoutineHandle previous);
    // Plays a sound at the boss through the audio manager.
    void PlaySound(Engine::AudioClip* clip) const;
    // Switches an effect object on (none: nothing).
    static void Activate(const Engine::Ref<Engine::GameObject>& effect);
    // The scaled frame time the phases count their waits in.
    static float FrameTime();
    // A point drawn uniformly in the area; once `last` is not the origin, drawn again until it lies 1 to
    // 4 units from `last`. The data check keeps areas wide enough for that (a diagonal of at least 2).
    static Engine::Vec2 NextPointInArea(Engine::Vec2 min, Engine::Vec2 max, Engine::Vec2 last);
    // A start point in the area at least 1 unit from `avoid` (when `hasAvoid`).
    static Engine::Vec2 NextStartPoint(Engine::Vec2 min, Engine::Vec2 max, bool hasAvoid, Engine::Vec2 avoid);
    // `count` points from `start` stepping `step` up (sign +1) or down (-1), turning back where the next
    // step would leave minY..maxY: the vertical shot runs.
    static Utils::Path VerticalRun(Engine::Vec2 start, int count, float step, float minY, float maxY,
                                   int sign);
    // A vertical run of 3 to `maxCount` points, up or down, from a start in the area at least 1 unit from
    // the first point of `last` (none: anywhere).
    static Utils::Path RandomRun(Engine::Vec2 min, Engine::Vec2 max, const Utils::Path* last, float step,
                                 int maxCount);
    // One frame of flying a run: towards its current point, the mouth opening once the boss is within
    // `mouthOpenTime` of the run's first point, a cast on arrival at each point. True on the frame the
    // last point is cast at, when the mouth closes.
    bool FlyRun(Utils::Path& run, float speed, float mouthOpenTime, Skills::SkillBase* skill, int mouthLayer);

    // Bad phase data: false with the phase and what is wrong ("field \"castAreaMin\": ...").
    virtual bool CheckData(std::string& phase, std::string& problem) const;

    void Awake() override;
    void LateUpdate() override;

protected:
    // Data checks for CheckData.
    static bool CheckArea(Engine::Vec2 min, Engine::Vec2 max, const char* minName, const char* maxName,
                          std::string& problem);
    // The step of a vertical run: above 0 (or the run never moves on), and the area at least two steps
    // tall (or the run leaves it).
    static bool CheckRun(Engine::Vec2 min, Engine::Vec2 max, float step, const char* name,
                         std::string& problem);
    static bool CheckSkill(const Skills::SkillBase* skill, const char* name, std::string& problem);
    static bool CheckPositive(float value, const char* name, std::string& problem);
    // Every state on its layer (-1: any layer) of the animator on the boss's object.
    bool CheckStates(std::initializer_list<std::pair<const char*, int>> states, std::string& problem) const;

private:
    void Place();
    Engine::Routine DelayedCast(Skills::SkillBase* skill, float delay);

    mutable Engine::Ref<Entities::Boss> _boss;
    mutable Engine::Ref<Engine::Animator> _animator;
    mutable Engine::Ref<Engine::Rigidbody2D> _rigidbody;
    float _anchorY = 0;
    float _anchorX = 0;
    Engine::Vec2 _velocity;
};

}  // namespace BossAI
