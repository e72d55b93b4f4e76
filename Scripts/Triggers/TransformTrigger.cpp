/*
 * Changes a target's local position, rotation and scale, each only if its flag is set. Firing
 * either applies everything at once or, for a positive duration, just works out three speeds.
 * FixedUpdate then uses those speeds to step the target, once the base class reports a contact
 * firing.
 */
#include "Scripts/Triggers/TransformTrigger.h"

#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Triggers/TriggerDataCheck.h"
#include "Scripts/Utils/MoveUtil.h"

namespace Triggers {

RR_REGISTER(TransformTrigger, TriggerBase) {
    RR_FIELD(targetIsCharacter);
    RR_FIELD(target);
    RR_FIELD(duration);
    RR_FIELD(transformPosition);
    RR_FIELD(position);
    RR_FIELD(transformRotation);
    RR_FIELD(rotation);
    RR_FIELD(transformScale);
    RR_FIELD(scale);
    RR_FIELD(destroyTargetAfterTransform);
}

namespace {

float Distance(Engine::Vec3 a, Engine::Vec3 b) {
    return std::sqrt((a - b).SqrMagnitude());
}

}  // namespace

bool TransformTrigger::CheckData(std::string& field, std::string& problem) const {
    // A timed transform steps only once the trigger has been entered, which an automatic one never is.
    if (autoTrigger && duration > 0) {
        field = "autoTrigger";
        problem =
            "a timed transform (\"duration\" above 0) moves only after the hero has run into it; an "
            "automatic one would never move";
        return false;
    }
    if (targetIsCharacter) return true;
    return CheckSet(target, "target", "an object to move (or \"targetIsCharacter\")", field, problem);
}

void TransformTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    // The hero found here overwrites the target, so FixedUpdate goes on moving that same object.
    // With no current hero the target becomes null and nothing moves.
    if (targetIsCharacter) {
        Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
        target = hero ? hero->gameObject() : nullptr;
    }
    Engine::GameObject* go = target.Get();
    if (!go) return;
    Engine::Transform& t = go->transform();
    // Written as a negation so that zero, negative and NaN durations all take the instant path.
    if (!(duration > 0)) {
        if (transformPosition) t.SetLocalPosition(position);
        if (transformRotation) {
            // The current z angle is passed back unchanged with the new x and y; z then gets its
            // value from its own call.
            Engine::Vec3 e = t.LocalEulerAngles();
            t.SetLocalEulerAngles({rotation.x, rotation.y, e.z});
            t.SetRotation(rotation.z);
        }
        if (transformScale) t.SetLocalScale(scale);
        return;
    }
    // Speeds are in units per second, from the state at the moment of firing. A move from (0, 0,
    // 0) to (6, 8, 0) in 5 seconds covers 10 units, so its speed is 2, and a step of 0.02 seconds
    // advances 0.04. All three are computed whatever the flags say; FixedUpdate checks the flags.
    _positionSpeed = Distance(position, t.LocalPosition()) / duration;
    _rotationSpeed = Distance(rotation, t.LocalEulerAngles()) / duration;
    _scaleSpeed = Distance(scale, t.LocalScale()) / duration;
    // The removal is scheduled at firing with the same duration as the transform.
    if (destroyTargetAfterTransform) go->world()->Destroy(go, duration);
}

void TransformTrigger::FixedUpdate() {
    if (!(duration > 0) || !Triggered()) return;
    Engine::GameObject* go = target.Get();
    if (!go) return;
    Engine::Transform& t = go->transform();
    const float dt = Engine::Time::DeltaTime();
    if (transformPosition) {
        const Engine::Vec2 goal{position.x, position.y};
        const Engine::Vec2 at =
            Utils::MoveUtil::MoveTowards(t.LocalPosition().XY(), goal, _positionSpeed * dt);
        t.SetLocalPosition({at.x, at.y, 0});
        // Squared lengths are compared, which needs no square root: the limit is 0.01 * 0.01 =
        // 0.0001. Only this position branch removes the trigger.
        if ((at - goal).SqrMagnitude() < ArrivedDistance * ArrivedDistance)
            gameObject()->world()->Destroy(this);
    }
    if (transformRotation) {
        const Engine::Vec3 e = t.LocalEulerAngles();
        const Engine::Vec2 at = Utils::MoveUtil::MoveTowards(Engine::Vec2{e.x, e.y}, {rotation.x, rotation.y},
                                                             _rotationSpeed * dt);
        t.SetLocalEulerAngles({at.x, at.y, 0});
    }
    if (transformScale) {
        const Engine::Vec3 s = t.LocalScale();
        const Engine::Vec2 at =
            Utils::MoveUtil::MoveTowards(Engine::Vec2{s.x, s.y}, {scale.x, scale.y}, _scaleSpeed * dt);
        t.SetLocalScale({at.x, at.y, 0});
    }
}

}  // namespace Triggers
