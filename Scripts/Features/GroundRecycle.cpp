/*
 * Start takes the direct children as the first set and the object's x as the strip's left end.
 * Update compares the hero with the end of the strip and, when near it, has MakeNextSet copy the
 * newest set and then moves that end by one length. Only the newest set and the one before it are
 * tracked; DestroyLastGround, called from outside Update, removes the latter.
 */
#include "Scripts/Features/GroundRecycle.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/GroundLayer.h"

namespace Features {

RR_REGISTER(GroundRecycle, Engine::Behaviour) {
    RR_FIELD(length);
    RR_FIELD(reverse);
    RR_METHOD(DestroyLastGround);
}

void GroundRecycle::Start() {
    _groundLayer = GetComponent<Entities::GroundLayer>();
    _groundObjects.clear();
    const Engine::Transform& t = transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) _groundObjects.emplace_back(t.GetChild(i)->gameObject());
    _left = t.Position().x;
    _right = _left + length;
}

void GroundRecycle::Update() {
    Entities::GroundLayer* layer = _groundLayer.Get();
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    // A zero moveScale.x would divide by zero below, and a negative one would turn the comparisons
    // round.
    if (!layer || !hero || layer->moveScale.x <= 0) return;
    float x = hero->transform().Position().x;
    if (!reverse) {
        // The layer's scale converts the strip's end into hero distance: with _right at 100 and a
        // scale of 0.5, the next set is made once the hero passes (100 - 40) / 0.5 = 120.
        if (x > (_right - PreCreateDistance) / layer->moveScale.x) {
            MakeNextSet(length);
            _right += length;
        }
    } else if (x < (_left + PreCreateDistance) / layer->moveScale.x) {
        MakeNextSet(-length);
        _left -= length;
    }
}

void GroundRecycle::MakeNextSet(float dx) {
    Engine::World* w = gameObject()->world();
    std::vector<Engine::Ref<Engine::GameObject>> next;
    next.reserve(_groundObjects.size());
    for (const auto& piece : _groundObjects) {
        const Engine::GameObject* original = piece.Get();
        // A piece skipped here is absent from the new set, and so from the sets copied from it
        // later.
        if (!original || original->IsDestroying()) continue;  // an empty entry is skipped
        // Read at the moment of copying, so the copy lands one length from where the original is
        // now, even if the layer has moved since Start.
        Engine::Vec3 at = original->transform().Position();
        Engine::GameObject* copy = w->Instantiate(*original, &transform(), true);
        copy->transform().SetPosition({at.x + dx, at.y, at.z});
        copy->SetName(original->Name() + "+");
        next.emplace_back(copy);
    }
    // The set tracked here before is forgotten, not destroyed; its pieces stay in the world.
    _lastGroundObjects = std::move(_groundObjects);
    _groundObjects = std::move(next);
}

void GroundRecycle::DestroyLastGround() {
    Engine::World* w = gameObject()->world();
    for (const auto& piece : _lastGroundObjects)
        if (Engine::GameObject* g = piece.Get()) w->Destroy(g);
    _lastGroundObjects.clear();
}

}  // namespace Features
