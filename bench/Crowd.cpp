/*
 * Fills a loaded stage with shooters and moving projectiles, then samples how many are alive and
 * where the projectiles are. Placement and headings are drawn from a generator with a constant
 * seed, so repeated runs start from the same draws. Sampling leaves the world alone and carries
 * the fingerprint on from the previous sample, so runs compare only when sampled equally often and
 * at the same frames.
 */
#include "bench/Crowd.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Scripts/Features/MoveController.h"
#include "Scripts/Features/Shooter.h"

namespace Bench {

void Populate(Engine::World& world, Crowd& crowd) {
    std::string e;
    Engine::GameObject* plant = Engine::AssetDatabase::LoadTemplate("Plants/PeaShooter", e);
    Engine::GameObject* pea = Engine::AssetDatabase::LoadTemplate("Projectiles/Pea", e);
    // Returns before anything is placed, so a missing template leaves the stage without its crowd.
    if (!plant || !pea) return;
    Engine::GameObject* target = world.CreateObject("FarTarget");
    target->transform().SetPosition({2000, 40, 0});
    for (int i = 0; i < crowd.enemies; ++i)
        world.Instantiate(*plant, Engine::Vec3(4.f + 2.f * static_cast<float>(i), 12, 0), 0);
    Engine::RandomSource random(7);
    for (int i = 0; i < crowd.projectiles; ++i) {
        Engine::Vec3 at(random.Range(0.f, 400.f), random.Range(15.f, 30.f), 0);
        auto* m = world.Instantiate(*pea, at, 0)->GetComponent<Features::MoveController>();
        m->maxMoveDistance = 0;  // these stay for the whole run
        m->autoRotate = true;
        const float a = random.Range(0.f, 6.2831853f);
        m->SetDirection({std::cos(a), std::sin(a)});
        if (i % 2) m->SetTrackTarget(target);
    }
}

void CountCrowd(const Engine::World& world, Crowd& crowd) {
    std::vector<Features::Shooter*> shooters;
    std::vector<Features::MoveController*> movers;
    world.FindObjectsOfType(shooters);
    world.FindObjectsOfType(movers);
    crowd.enemiesAlive = static_cast<int>(shooters.size());
    crowd.projectilesAlive = static_cast<int>(movers.size());
    auto fold = [&](float f) {
        // Folds the exact bit pattern, so even a change in a float's last bit alters the
        // fingerprint.
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        crowd.fingerprint = (crowd.fingerprint ^ bits) * 16777619u;
    };
    fold(static_cast<float>(movers.size()));
    for (const Features::MoveController* m : movers) {
        const Engine::Transform& t = m->transform();
        fold(t.Position().x);
        fold(t.Position().y);
        fold(t.Rotation());
    }
}

}  // namespace Bench
