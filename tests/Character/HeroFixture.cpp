#include "tests/Character/HeroFixture.h"

#include <string>
#include <string_view>
#include <vector>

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

struct Move {
    const char* state;
    const char* event;
    bool loop;
};
const Move Moves[] = {
    {"Run", "Event_OnStart_Run", true},
    {"RunDown", "Event_OnStart_RunDown", true},
    {"Jump", "Event_OnStart_Jump", false},
    {"Flip", "Event_OnStart_Flip", false},
    {"Drop", "Event_OnStart_Drop", false},
    {"Balance", "Event_OnStart_Balance", false},
    {"Dive", "Event_OnStart_Dive", false},
    {"Slide", "Event_OnStart_Slide", true},
    {"FlipDown", "Event_OnStart_FlipDown", false},
    {"FlipUp", "Event_OnStart_FlipUp", false},
    {"Bounce", "Event_OnStart_Bounce", false},
    {"Roll", "Event_OnStart_Roll", false},
    {"Idle", "Event_OnStart_Idle", true},
    {"Ride", "Event_OnStart_Ride", true},
    {"Death", "Event_OnStart_Death", false},
    {"Pull", "Event_OnStart_Pull", true},
    {"IdleHolding", "Event_OnStart_IdleHolding", true},
    {"GetUp", "Event_OnStart_GetUp", false},
};

AnimatorController* BuildController() {
    // Lives for the whole test program, like a loaded asset.
    static std::vector<std::unique_ptr<AnimationClip>> clips;
    auto* c = new AnimatorController;
    c->parameters.push_back({"OnDownSlope", false});
    AnimatorLayer body;
    body.name = "Body";
    for (const Move& m : Moves) {
        auto clip = std::make_unique<AnimationClip>();
        clip->length = std::string_view(m.state) == "Dive" ? 0.5f : 0.2f;  // a dive's clip lasts the dive
        clip->loop = m.loop;
        clip->source = m.state;
        clip->events.push_back({0, m.event, {}});
        std::string error;
        clip->Prepare(error);
        AnimatorState s;
        s.name = m.state;
        s.clip = clip.get();
        body.states.push_back(s);
        clips.push_back(std::move(clip));
    }
    auto index = [&](const char* name) { return body.FindState(name); };
    body.transitions.push_back({index("FlipDown"), index("RunDown"), true, {}});
    body.transitions.push_back({index("FlipUp"), index("Run"), true, {}});
    body.transitions.push_back({index("Dive"), index("Slide"), true, {{0, true}}});
    body.transitions.push_back({index("Dive"), index("Run"), true, {}});
    c->layers.push_back(body);
    AnimatorLayer attack;
    attack.name = "Attack";
    attack.states.push_back(AnimatorState{"None"});
    attack.states.push_back(AnimatorState{"Slash"});
    c->layers.push_back(attack);
    std::string error;
    c->Prepare(error);
    return c;
}

}  // namespace

AnimatorController* HeroController() {
    static AnimatorController* c = BuildController();
    return c;
}

HeroWorld::HeroWorld() {
    world.AddSystem(&animation);
    Settings::Main().Open(dir.File("settings.json"));
}

HeroWorld::~HeroWorld() {
    world.RemoveSystem(&animation);
    // Lands, ropes and the hero go before the physics system that holds their shapes.
    for (GameObject* g : std::vector<GameObject*>(world.Roots())) world.Destroy(g);
    world.Frame(0);
}

Character::ZombieCharacter* HeroWorld::MakeHero(Vec2 at) {
    GameObject* g = world.CreateObject("Hero");
    g->transform().SetPosition({at.x, at.y, 0});
    auto* body = g->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);  // the movement module applies the hero's gravity
    body->SetFixedRotation(true);
    auto* box = g->AddComponent<BoxCollider2D>();
    constexpr float Radius = 0.05f;
    box->SetEdgeRadius(Radius);
    box->SetSize({0.6f - 2 * Radius, 1.2f - 2 * Radius});
    box->SetOffset({0, 0.6f});
    box->SetFriction(0);
    auto* animator = g->AddComponent<Animator>();
    animator->SetController(HeroController());
    GameObject* drawn = world.CreateObject("Body", &g->transform());
    drawn->transform().SetLocalScale({-1, 1, 1});

    hero = g->AddComponent<Character::ZombieCharacter>();
    g->AddComponent<Character::CharacterStateController>();
    g->AddComponent<Character::CharacterMovementController>();
    g->AddComponent<Character::CharacterActionController>();
    g->AddComponent<Character::CharacterInputController>();
    g->AddComponent<Character::CharacterAnimationController>()->body = drawn;
    g->AddComponent<Character::CharacterEffectController>();
    g->AddComponent<Character::CharacterTrailController>();
    g->AddComponent<Character::CharacterWeaponSkillController>();
    g->AddComponent<Character::CharacterUltimateSkillController>();
    return hero;
}

Entities::Land* HeroWorld::MakeLand(Vec2 left, float length, float angle, float thickness) {
    GameObject* g = world.CreateObject("Land");
    g->transform().SetPosition({left.x, left.y, 0});
    g->transform().SetRotation(angle);
    auto* box = g->AddComponent<BoxCollider2D>();
    box->SetSize({length, thickness});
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
        float angle = i < 2 ? 0 : (next() < 0.5f ? 0 : -15 + 30 * next());
        Entities::Land* land = w.MakeLand(at, length, angle);
        if (previous) previous->rightConnectLand = land;
        previous = land;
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
