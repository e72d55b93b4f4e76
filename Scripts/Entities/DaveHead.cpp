/*
 * Moves the head by writing its body's velocity. Until Event_StartRoll sets _active, both physics
 * callbacks return early; afterwards OnTriggerEnter2D lays the head on a land and turns its speed
 * along the slope, and FixedUpdate makes it fall while StandsOnLand finds nothing. Update only
 * adds dust. Start must run before the event, since it fetches the body that gets the first push.
 */
#include "Scripts/Entities/DaveHead.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Features/EffectSpawn.h"

namespace Entities {

RR_REGISTER(DaveHead, Engine::Behaviour) {
    RR_FIELD(rollDust);
    RR_FIELD(dropDust);
    RR_METHOD(Event_StartRoll);
}

void DaveHead::Start() {
    _rigidbody = GetComponent<Engine::Rigidbody2D>();
    _collider = GetComponent<Engine::Collider2D>();
}

void DaveHead::Event_StartRoll() {
    // A repeated event must not reset the velocity of a head already on its way.
    if (_active) return;
    if (Engine::Rigidbody2D* body = _rigidbody.Get()) body->SetVelocity({RollSpeed, 0});
    _active = true;
}

void DaveHead::Update() {
    Engine::Rigidbody2D* body = _rigidbody.Get();
    Engine::GameObject* dust = rollDust.Get();
    if (!body || !dust) return;
    const float now = Engine::Time::GameTime();
    // The speed counts in any direction, so a fall at 5.75 or more raises dust too.
    if (body->Velocity().Magnitude() >= RollDustSpeed && now - _lastSpawnDustTime > RollDustInterval) {
        gameObject()->world()->Destroy(gameObject()->world()->Instantiate(*dust, transform().Position(), 0),
                                       Features::EffectSpawn::EffectLifetime);
        _lastSpawnDustTime = now;
    }
}

bool DaveHead::StandsOnLand() {
    Engine::Collider2D* own = _collider.Get();
    if (!own) return false;
    // Only the first n entries belong to this call; the rest of the reused buffer may be stale.
    const int n = own->OverlapCollider(Engine::ContactFilter2D::WithoutTriggers(), _colliderResults.data(),
                                       MaxOverlapCount);
    const float x = transform().Position().x;
    for (int i = 0; i < n; ++i) {
        Engine::GameObject* go = _colliderResults[static_cast<size_t>(i)]->gameObject();
        Land* land = go ? go->GetComponent<Land>() : nullptr;
        // Overlap alone is not enough: once the head's position passes the land's end it falls,
        // though its side may still touch.
        if (land && x >= land->Left() && x <= land->Right()) return true;
    }
    return false;
}

void DaveHead::FixedUpdate() {
    Engine::Rigidbody2D* body = _rigidbody.Get();
    if (!_active || !body) return;
    if (!StandsOnLand()) {
        Engine::Vec2 v = body->Velocity();
        // The sideways speed is replaced while the fall builds up: a 0.02 s step from level motion
        // gives a y of about -1.09.
        body->SetVelocity({AirSpeedX, v.y - Gravity * Engine::Time::DeltaTime()});
    }
    // From level motion this takes about 0.55 s of free fall.
    if (body->Velocity().y < -MaxFallSpeed) gameObject()->world()->Destroy(gameObject());
}

void DaveHead::OnTriggerEnter2D(Engine::Collider2D* other) {
    Engine::Rigidbody2D* body = _rigidbody.Get();
    if (!_active || !body || !other || !other->gameObject()) return;
    Land* land = other->gameObject()->GetComponent<Land>();
    const Engine::Vec3 p = transform().Position();
    if (!land || p.x >= land->Right()) return;
    // Tested before the velocity is overwritten below, which would lose the falling speed.
    if (body->Velocity().y < -HardLandingSpeed)
        if (Engine::GameObject* dust = dropDust.Get())
            gameObject()->world()->Destroy(gameObject()->world()->Instantiate(*dust, p, 0),
                                           Features::EffectSpawn::EffectLifetime);
    body->SetVelocity(land->SlopeSpeed() * RollSpeed);
    // On the surface where it meets the land: the left end's height would bury it in (or lift it off) a
    // slope it drops onto past that end.
    transform().SetPosition({p.x, land->GetBreakY(p.x), 0});
}

}  // namespace Entities
