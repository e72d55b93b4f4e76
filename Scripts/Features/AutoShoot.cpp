/*
 * Fires in two independent ways that meet in Fire. Update runs a timer for the automatic shots,
 * preferring a living target creature and otherwise searching the overlapping colliders, while
 * OnTriggerEnter2D has its own clock and leaves the automatic count alone. Start must run before a
 * search, since it fetches the collider and sizes the result buffer.
 */
#include "Scripts/Features/AutoShoot.h"

#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Features/CollisionDamage.h"
#include "Scripts/Features/MoveController.h"

namespace Features {

RR_REGISTER(AutoShoot, Engine::Behaviour) {
    RR_FIELD(camp);
    RR_FIELD(projectile);
    RR_FIELD(triggerShootInterval);
    RR_FIELD(autoShootInterval);
    RR_FIELD(maxAutoShootCount);
    RR_FIELD(autoShootAngleOffset);
    RR_FIELD(autoFind);
}

namespace {
// The unit vector from `from` to `to`, (0, 0) when they (nearly) coincide.
Engine::Vec2 DirectionTo(Engine::Vec3 from, Engine::Vec3 to) {
    Engine::Vec3 d = to - from;
    float length = std::sqrt(d.SqrMagnitude());
    // The threshold avoids dividing by a length of zero.
    return length > 1e-5f ? Engine::Vec2{d.x / length, d.y / length} : Engine::Vec2{};
}
}  // namespace

Entities::Creature* AutoShoot::TargetCreature() const {
    return _targetCreature.Get();
}

void AutoShoot::SetTargetCreature(Entities::Creature* target) {
    _targetCreature = target;
}

void AutoShoot::Start() {
    _collider = GetComponent<Engine::Collider2D>();
    // So the first automatic shot can come on the first frame.
    _autoShootTime = autoShootInterval;
    // SearchAndShoot returns at once while this buffer is empty, so autoFind has to be set before
    // Start.
    if (autoFind) _overlaps.assign(MaxOverlapCount, nullptr);
}

void AutoShoot::Update() {
    _autoShootTime += Engine::Time::DeltaTime();
    Entities::Creature* target = _targetCreature.Get();
    if (target && !target->IsDestroying() && target->IsAlive() && _autoShootTime >= autoShootInterval) {
        ShootAtTarget(target);
        // Subtracting keeps the remainder: with an interval of 0.2, a shot at 0.25 leaves 0.05
        // towards the next. No more than one automatic shot leaves per frame, and any backlog is
        // worked off in later frames.
        _autoShootTime -= autoShootInterval;
        ++_autoShootCount;
    } else if (autoFind && _autoShootTime >= autoShootInterval) {
        SearchAndShoot();
        _autoShootTime -= autoShootInterval;
        ++_autoShootCount;  // also when nothing was found
    }
    if (maxAutoShootCount > 0 && _autoShootCount >= maxAutoShootCount)
        gameObject()->world()->Destroy(gameObject());
}

// A copy of the projectile on the shooter, of its camp, flying straight at `target` and homing on it.
Engine::GameObject* AutoShoot::Fire(Engine::GameObject* target) {
    Engine::GameObject* tpl = projectile.Get();
    // Callers must expect null here; the target, however, is used unchecked and must not be null.
    if (!tpl) return nullptr;
    Engine::GameObject* shot = gameObject()->world()->Instantiate(*tpl, transform().Position(), 0);
    if (auto* damage = shot->GetComponent<CollisionDamage>()) damage->camp = camp;
    if (auto* mover = shot->GetComponent<MoveController>()) {
        mover->SetDirection(DirectionTo(transform().Position(), target->transform().Position()));
        mover->SetTrackTarget(target);
    }
    return shot;
}

// Lets Fire aim straight at the target, then turns that heading. Update raises the count only
// afterwards, so with an offset of 30 the first shot sees count 0 and turns by -30, the second by
// +30.
void AutoShoot::ShootAtTarget(Entities::Creature* target) {
    Engine::GameObject* shot = Fire(target->gameObject());
    auto* mover = shot ? shot->GetComponent<MoveController>() : nullptr;
    if (!mover) return;
    // Clockwise on even shots, counter-clockwise on odd ones: they leave to either side in turn.
    const float turn = _autoShootCount % 2 == 0 ? -autoShootAngleOffset : autoShootAngleOffset;
    mover->SetDirection(MoveController::Rotate(mover->Velocity().Normalized(), turn));
}

void AutoShoot::SearchAndShoot() {
    Engine::Collider2D* own = _collider.Get();
    if (!own || _overlaps.empty()) return;
    const int n =
        own->OverlapCollider(Engine::ContactFilter2D::NoFilter(), _overlaps.data(), MaxOverlapCount);
    const Engine::Vec2 here = transform().Position().XY();
    Engine::GameObject* chosen = nullptr;
    float best = 0;
    for (int i = 0; i < n; ++i) {
        Engine::GameObject* go = _overlaps[static_cast<size_t>(i)]->gameObject();
        auto* damage = go ? go->GetComponent<CollisionDamage>() : nullptr;
        if (!damage || damage->camp == camp) continue;
        float d = Engine::Vec2::Distance(go->transform().Position().XY(), here);
        // Distance runs between object positions, not collider edges, and a tie keeps the earlier
        // find. Distances of 4, 2 and 3 choose the second.
        if (!chosen || d < best) {
            chosen = go;
            best = d;
        }
    }
    if (chosen) Fire(chosen);
}

void AutoShoot::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other || !other->gameObject()) return;
    Engine::GameObject* go = other->gameObject();
    auto* damage = go->GetComponent<CollisionDamage>();
    if (!damage || damage->camp == camp || go->IsDestroying()) return;
    const float now = Engine::Time::GameTime();
    if (now - _lastTriggerShootTime < triggerShootInterval) return;
    // Only a shot that was really made starts the interval. The initial -999 lets the first
    // contact through without a wait.
    if (Fire(go)) _lastTriggerShootTime = now;
}

}  // namespace Features
