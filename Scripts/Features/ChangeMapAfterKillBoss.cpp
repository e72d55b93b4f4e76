/*
 * Polls the boss each frame until it is found dead, then changes the music and schedules
 * ChangeMap, which reshapes the rope and places the land. The flag keeps later frames from
 * scheduling it again.
 */
#include "Scripts/Features/ChangeMapAfterKillBoss.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/Rope.h"

namespace Features {

RR_REGISTER(ChangeMapAfterKillBoss, Engine::Behaviour) {
    RR_FIELD(boss);
    RR_FIELD(rope);
    RR_FIELD(land);
    RR_FIELD(delay);
    RR_FIELD(bgm);
    // Invoke finds the method by this name, so the registration and the string in Update must
    // agree.
    RR_METHOD(ChangeMap);
}

void ChangeMapAfterKillBoss::Update() {
    if (_mapChanged) return;
    Entities::Boss* b = boss.Get();
    if (!b || !b->IsActiveAndEnabled() || b->IsAlive()) return;
    Invoke("ChangeMap", delay);
    if (Core::AudioManager* audio = Core::AudioManager::Instance()) audio->SetBGM(bgm);
    _mapChanged = true;
}

void ChangeMapAfterKillBoss::ChangeMap() {
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    Entities::Rope* r = rope.Get();
    if (!hero || !r) return;
    Engine::Transform& rt = r->transform();
    // With the hero at x 40 and the rope at 10, the width is 30 + 25 = 55. It is measured when the
    // delay ends, so the hero's running meanwhile is included.
    float w = hero->transform().Position().x - rt.Position().x + RopeReachPastHero;
    if (auto* sprite = r->gameObject()->GetComponentInChildren<Engine::SpriteRenderer>(true))
        sprite->size = {w, sprite->size.y};
    auto* edge = r->GetComponent<Engine::EdgeCollider2D>();
    if (!edge) return;
    std::vector<Engine::Vec2> points = edge->Points();
    if (points.size() < 2) points.resize(2);
    points[1] = {w, 0};
    edge->SetPoints(std::move(points));
    if (Entities::Land* l = land.Get()) {
        // Read after SetPoints, so that the corner is that of the stretched rope.
        Engine::Vec2 corner = edge->Bounds().Max();
        l->transform().SetPosition({corner.x, corner.y, rt.Position().z});
    }
}

}  // namespace Features
