/*
 * Sways a leaf by writing its z angle from a cosine of game time, and lets a touch start a short
 * drift. Start takes the rest angle and a random phase and, unless SetToBack ran first, picks a
 * layer and grey. OnTriggerEnter2D only sets the shake time and velocity; Update spends them, and
 * its early return out of the hero's reach pauses the drift along with the sway.
 */
#include "Scripts/Features/Leaf.h"

#include <cmath>
#include <numbers>

#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Features {

RR_REGISTER(Leaf, Engine::Behaviour) {
    RR_FIELD(interactWithCharacter);
    RR_FIELD(touchEffect);
    RR_FIELD(randomizesLayerAndColor);
    RR_FIELD(swingAmplitude);
    RR_METHOD(SetToBack);
}

void Leaf::Paint(const char* layer, float grey) {
    if (auto* sprite = GetComponent<Engine::SpriteRenderer>()) {
        sprite->sortingLayerName = layer;
        sprite->color = {grey, grey, grey, 1};
    }
    Engine::Vec3 p = transform().LocalPosition();
    // The grey also sets the depth: a leaf painted 0.8 gets local z -0.8, so a brighter leaf has a
    // lower z.
    transform().SetLocalPosition({p.x, p.y, -grey});
}

void Leaf::Start() {
    _initialRotate = transform().LocalEulerAngles().z;
    _timeOffset = Engine::Random::Range(0.f, 3.f);
    if (!randomizesLayerAndColor || _isBack) return;
    if (Engine::Random::Value() < 0.5f)
        Paint("Mask", Engine::Random::Range(0.7f, 1.f));
    else
        Paint("Plant", Engine::Random::Range(0.4f, 0.7f));
}

void Leaf::SetToBack() {
    Paint("Plant", Engine::Random::Range(0.4f, 0.7f));
    _isBack = true;
}

void Leaf::Update() {
    if (interactWithCharacter) {
        Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
        if (!hero || std::fabs(transform().Position().x - hero->transform().Position().x) > SwayReach) return;
    }
    float now = Engine::Time::GameTime();
    // The phase lies inside the product with pi, so with RotateSpeed 3 a full swing takes 2/3 of a
    // second and a _timeOffset of 1 shifts it by half a swing.
    float angle = _initialRotate +
                  swingAmplitude * std::cos(std::numbers::pi_v<float> * (now * RotateSpeed + _timeOffset));
    Engine::Vec3 e = transform().LocalEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y, angle});
    if (_shakeTime > 0) {
        float dt = Engine::Time::DeltaTime();
        _shakeTime -= dt;
        transform().SetLocalPosition(transform().LocalPosition() + _shakeVelocity * (dt * ShakeSpeed));
    }
}

void Leaf::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other || !other->gameObject()->GetComponent<Character::ZombieCharacter>()) return;
    auto* box = GetComponent<Engine::BoxCollider2D>();
    if (!box || box->IsDestroying()) return;  // touched once already
    _shakeTime = Engine::Random::Range(0.3f, 0.5f);
    float vx = Engine::Random::Range(-1.f, 1.f);
    float vy = Engine::Random::Range(-2.f, 0.f);
    _shakeVelocity = {vx, vy, 0};
    Engine::World* w = gameObject()->world();
    if (const Engine::GameObject* fx = touchEffect.Get()) w->Instantiate(*fx, transform().Position(), 0);
    // Destruction takes effect later, so the box is disabled first to stop it touching anything in
    // the meantime.
    box->SetEnabled(false);
    w->Destroy(box);
}

}  // namespace Features
