/*
 * Lays out small physics worlds for the hero's tests and loads the hero's data for them. Loading
 * switches the asset root to the shipped folder and back, and a failed load ends the process. The
 * helpers for lands, boards, ropes, gates and the camera place an object, give it its collider or
 * camera, then add the behaviour component whose pointer they return. BuildCourse chains lands
 * made this way, and Steps drives the world by its fixed time step.
 */
#include "tests/Character/HeroFixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Settings.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Camera.h"
#include "Scripts/Character/CharacterEffectController.h"
#include "Scripts/Character/CharacterTrailController.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Character/CharacterWeaponSkillController.h"

namespace HeroTest {

using namespace Engine;

namespace {

// Loads from the shipped assets, also while a test has its own assets in a scratch folder.
template <class F>
auto FromShippedAssets(F load) {
    // The root is shared state of the asset database, so it is read first and put back after the
    // load; otherwise a test with its own scratch assets would go on reading the shipped ones.
    const std::string root = AssetDatabase::Root();
    AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    auto loaded = load();
    AssetDatabase::SetRoot(root);
    return loaded;
}

[[noreturn]] void Missing(const std::string& error) {
    // Every hero test stands on the shipped data: nothing to run without it.
    std::fprintf(stderr, "the hero's data: %s\n", error.c_str());
    std::abort();
}

}  // namespace

AnimatorController* HeroController() {
    std::string error;
    auto* c = FromShippedAssets([&] { return AssetDatabase::Load<AnimatorController>("Zombie", error); });
    if (!c) Missing(error);
    return c;
}

HeroWorld::HeroWorld() {
    world.AddSystem(&animation);
    Settings::Main().Open(dir.File("settings.json"));
}

HeroWorld::~HeroWorld() {
    // Members are destroyed in reverse order, so the animation system goes before the world and
    // must be taken off its list first. The loop below walks a copy of the roots, so changes to
    // the world's own list cannot disturb it.
    world.RemoveSystem(&animation);
    // Lands, ropes and the hero go before the physics system that holds their shapes.
    for (GameObject* g : std::vector<GameObject*>(world.Roots())) world.Destroy(g);
    // Destroy is carried out by a frame; one of zero length does it while the physics system still
    // exists.
    world.Frame(0);
}

Character::ZombieCharacter* HeroWorld::MakeHero(Vec2 at) {
    std::string error;
    GameObject* tpl =
        FromShippedAssets([&] { return AssetDatabase::LoadTemplate("Characters/Zombie", error); });
    if (!tpl) Missing(error);
    // The accessors in the header dereference `hero`, so this has to run before Movement(),
    // Input() and the like.
    hero = world.Instantiate(*tpl, Vec3(at.x, at.y, 0), 0)->GetComponent<Character::ZombieCharacter>();
    return hero;
}

Entities::Land* HeroWorld::MakeLand(Vec2 left, float length, float angle, float thickness) {
    GameObject* g = world.CreateObject("Land");
    g->transform().SetPosition({left.x, left.y, 0});
    g->transform().SetRotation(angle);
    auto* box = g->AddComponent<BoxCollider2D>();
    box->SetSize({length, thickness});
    // Puts the top left corner at the object's origin: length 10 and thickness 1 give the offset
    // (5, -0.5), so the top edge runs from (0, 0) to (10, 0) and the rotation turns it about
    // `left`.
    box->SetOffset({length / 2, -thickness / 2});
    return g->AddComponent<Entities::Land>();
}

Entities::FloatingBoard* HeroWorld::MakeBoard(Vec2 left, float length, float thickness) {
    GameObject* g = world.CreateObject("Board");
    g->transform().SetPosition({left.x, left.y, 0});
    auto* box = g->AddComponent<BoxCollider2D>();
    box->SetSize({length, thickness});
    box->SetOffset({length / 2, -thickness / 2});
    box->SetIsTrigger(true);
    return g->AddComponent<Entities::FloatingBoard>();
}

Entities::Rope* HeroWorld::MakeRope(Vec2 left, float length) {
    GameObject* g = world.CreateObject("Rope");
    g->transform().SetPosition({left.x, left.y, 0});
    auto* edge = g->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{0, 0}, {length, 0}});
    edge->SetIsTrigger(true);
    return g->AddComponent<Entities::Rope>();
}

Entities::BounceGate* HeroWorld::MakeGate(Vec2 centre, float angle, Vec2 size) {
    GameObject* g = world.CreateObject("Gate");
    g->transform().SetPosition({centre.x, centre.y, 0});
    g->transform().SetRotation(angle);
    auto* box = g->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return g->AddComponent<Entities::BounceGate>();
}

Entities::FollowCamera* HeroWorld::MakeCamera() {
    GameObject* g = world.CreateObject("Camera");
    g->AddComponent<Camera>();
    return g->AddComponent<Entities::FollowCamera>();
}

float BuildCourse(HeroWorld& w, unsigned seed, int pieces, bool props) {
    // Adding 1 gives seed 0 a non-zero state; xorshift never leaves zero.
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&] {  // xorshift: the course must not depend on the library's generators
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state % 10000) / 10000.f;
    };
    Vec2 at{-10, 0};
    Entities::Land* previous = nullptr;
    for (int i = 0; i < pieces; ++i) {
        float length = 8 + 22 * next();
        // The first two pieces are flat and at least 8 long, so the ground is level from x = -10
        // to at least 6.
        float angle = i < 2 ? 0 : (next() < 0.5f ? 0 : -15 + 30 * next());
        Entities::Land* land = w.MakeLand(at, length, angle);
        if (previous) previous->rightConnectLand = land;
        previous = land;
        // Drawn even when `props` is false, so a seed gives the same lands with and without props;
        // 1 lies outside the ranges below.
        float roll = next();
        float mid = land->Left() + length * 0.3f;
        if (!props) roll = 1;
        if (i > 2 && roll < 0.15f)
            w.MakeBoard({mid, land->GetBreakY(mid) + 2.5f}, 6);
        else if (i > 2 && roll < 0.3f)
            w.MakeRope({mid, land->Top() + 2}, length * 0.5f);
        else if (i > 2 && roll < 0.35f)
            w.MakeGate({mid, land->GetBreakY(mid) + 1}, 30)->lockVelocityTime = 0.2f;
        at = land->RightPoint();
    }
    return at.x;
}

void HeroWorld::Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(world.clock().fixedDeltaTime);
}

}  // namespace HeroTest
