// The hero over a long generated course, headless: real physics at the fixed step, the animator, the nine
// modules, ropes pulling, boards turning solid, gates launching and the follow camera. Reports simulated
// seconds per wall second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/Camera.h"
#include "Scripts/Character/CharacterActionController.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterEffectController.h"
#include "Scripts/Character/CharacterInputController.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/CharacterTrailController.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Character/CharacterWeaponSkillController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/BounceGate.h"
#include "Scripts/Entities/FloatingBoard.h"
#include "Scripts/Entities/FollowCamera.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/Rope.h"

using namespace Engine;

namespace {

// One state per move, each firing its start event, the rope swings leading on by themselves.
AnimatorController* HeroController() {
    static std::vector<std::unique_ptr<AnimationClip>> clips;
    static AnimatorController* c = [] {
        auto* ctrl = new AnimatorController;
        ctrl->parameters.push_back({"OnDownSlope", false});
        AnimatorLayer layer;
        layer.name = "Body";
        const char* names[] = {"Run",  "RunDown", "Jump",     "Flip",   "Drop",        "Balance",
                               "Dive", "Slide",   "FlipDown", "FlipUp", "Bounce",      "Roll",
                               "Idle", "Ride",    "Death",    "Pull",   "IdleHolding", "GetUp"};
        for (const char* n : names) {
            auto clip = std::make_unique<AnimationClip>();
            clip->length = 0.25f;
            clip->loop = true;
            clip->source = n;
            clip->events.push_back({0, std::string("Event_OnStart_") + n, {}});
            std::string error;
            clip->Prepare(error);
            AnimatorState s;
            s.name = n;
            s.clip = clip.get();
            layer.states.push_back(s);
            clips.push_back(std::move(clip));
        }
        layer.transitions.push_back({layer.FindState("FlipDown"), layer.FindState("RunDown"), true, {}});
        layer.transitions.push_back({layer.FindState("FlipUp"), layer.FindState("Run"), true, {}});
        ctrl->layers.push_back(layer);
        std::string error;
        ctrl->Prepare(error);
        return ctrl;
    }();
    return c;
}

struct Course {
    World world;
    PhysicsSystem physics{world};
    AnimationSystem animation{world};
    Character::ZombieCharacter* hero = nullptr;

    Course() {
        world.AddSystem(&animation);
        Build(2024, 400);
        MakeHero();
        world.CreateObject("Camera")
            ->AddComponent<Camera>()
            ->gameObject()
            ->AddComponent<Entities::FollowCamera>();
    }
    ~Course() {
        world.RemoveSystem(&animation);
        for (GameObject* g : std::vector<GameObject*>(world.Roots())) world.Destroy(g);
        world.Frame(0);
    }

    BoxCollider2D* Box(const char* name, Vec2 at, float angle, Vec2 size, bool trigger) {
        GameObject* g = world.CreateObject(name);
        g->transform().SetPosition({at.x, at.y, 0});
        g->transform().SetRotation(angle);
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetOffset({size.x / 2, -size.y / 2});
        box->SetIsTrigger(trigger);
        return box;
    }

    void Build(uint32_t seed, int pieces) {
        uint32_t s = seed;
        auto next = [&] {
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            return static_cast<float>(s % 10000) / 10000.f;
        };
        Vec2 at{-10, 0};
        Entities::Land* previous = nullptr;
        for (int i = 0; i < pieces; ++i) {
            float length = 8 + 22 * next();
            float angle = i < 2 ? 0 : (next() < 0.5f ? 0 : -15 + 30 * next());
            auto* land =
                Box("Land", at, angle, {length, 1}, false)->gameObject()->AddComponent<Entities::Land>();
            if (previous) previous->rightConnectLand = land;
            previous = land;
            float roll = next(), mid = land->Left() + length * 0.3f;
            if (i > 2 && roll < 0.15f) {
                Box("Board", {mid, land->GetBreakY(mid) + 2.5f}, 0, {6, 0.3f}, true)
                    ->gameObject()
                    ->AddComponent<Entities::FloatingBoard>();
            } else if (i > 2 && roll < 0.3f) {
                GameObject* g = world.CreateObject("Rope");
                g->transform().SetPosition({mid, land->Top() + 2, 0});
                auto* edge = g->AddComponent<EdgeCollider2D>();
                edge->SetPoints({{0, 0}, {length * 0.5f, 0}});
                edge->SetIsTrigger(true);
                g->AddComponent<Entities::Rope>();
            } else if (i > 2 && roll < 0.35f) {
                GameObject* g = world.CreateObject("Gate");
                g->transform().SetPosition({mid, land->GetBreakY(mid) + 1, 0});
                g->transform().SetRotation(30);
                auto* box = g->AddComponent<BoxCollider2D>();
                box->SetSize({1, 2});
                box->SetIsTrigger(true);
                g->AddComponent<Entities::BounceGate>()->lockVelocityTime = 0.2f;
            }
            at = land->RightPoint();
        }
    }

    void MakeHero() {
        GameObject* g = world.CreateObject("Hero");
        g->transform().SetPosition({0, 0.5f, 0});
        auto* body = g->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        body->SetFixedRotation(true);
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetEdgeRadius(0.05f);
        box->SetSize({0.5f, 1.1f});
        box->SetOffset({0, 0.6f});
        box->SetFriction(0);
        g->AddComponent<Animator>()->SetController(HeroController());
        GameObject* drawn = world.CreateObject("Body", &g->transform());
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
    }

    // One 60-fps frame, with a player's jumps and dives.
    void Frame(int n) {
        Character::CharacterInputController* input = hero->InputModule();
        if (n % 70 == 0 || n % 70 == 20) input->CommandJump();
        if (n % 90 == 45) input->CommandDive();
        world.Frame(1.0 / 60);
    }
};

void BM_HeroRunsALongCourse(benchmark::State& state) {
    auto course = std::make_unique<Course>();
    int n = 0;
    double simulated = 0;
    int courses = 1, deaths = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) course->Frame(n++);
        simulated += 1.0;
        // The course is about 6000 units long; start over well before the hero reaches its end.
        if (course->hero->transform().Position().x > 5000 || !course->hero->IsAlive()) {
            state.PauseTiming();
            deaths += !course->hero->IsAlive();
            ++courses;
            course = std::make_unique<Course>();
            n = 0;
            state.ResumeTiming();
        }
    }
    state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["courses"] = courses;
    state.counters["deaths"] = deaths;
}
BENCHMARK(BM_HeroRunsALongCourse)->Unit(benchmark::kMillisecond);

}  // namespace
