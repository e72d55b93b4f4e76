#include "Scripts/Features/DropAnimation.h"

#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Utils/MoveUtil.h"

namespace Features {

RR_REGISTER(DropAnimation, Engine::Behaviour) {}

void DropAnimation::Awake() {
    Engine::World* world = gameObject()->world();

    // Off first, so the exits come now and nothing more touches it; the components go at frame end.
    std::vector<Engine::Collider2D*> colliders;
    gameObject()->GetComponentsInChildren<Engine::Collider2D>(colliders, true);
    for (Engine::Collider2D* c : colliders) {
        c->SetEnabled(false);
        world->Destroy(c);
    }

    // A source without a body of its own would not fall; give it one rather than leave it hanging.
    auto* body = GetComponent<Engine::Rigidbody2D>();
    if (!body) body = gameObject()->AddComponent<Engine::Rigidbody2D>();
    body->SetBodyType(Engine::RigidbodyType2D::Dynamic);
    body->SetGravityScale(DropGravityScale);
    float vx = static_cast<float>(Engine::Random::Range(-10, 10));
    float vy = static_cast<float>(Engine::Random::Range(0, 15));
    body->SetVelocity({vx, vy});
    body->SetAngularVelocity(static_cast<float>(Engine::Random::Range(-90, 90)));

    std::vector<Engine::SpriteRenderer*> renderers;
    gameObject()->GetComponentsInChildren<Engine::SpriteRenderer>(renderers, true);
    _spriteRenderers.assign(renderers.begin(), renderers.end());
}

void DropAnimation::Update() {
    _alpha = Utils::MoveUtil::MoveTowards(_alpha, 0, Engine::Time::DeltaTime() * (2 - _alpha));
    for (auto& r : _spriteRenderers)
        if (Engine::SpriteRenderer* s = r.Get()) s->color.a = _alpha;
    if (_alpha == 0) gameObject()->world()->Destroy(gameObject());
}

}  // namespace Features
