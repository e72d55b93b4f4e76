// One physics step of a stage-sized world through our layer, and the same world on bare Box2D.
//
// 300 static lands laid end to end, 200 trigger coins, 50 kinematic trigger projectiles flying back and
// forth, one dynamic hero running along the lands; each step 20 overlap queries of the hero's collider and
// one line cast through it, as the hero's state sensing does. Ours delivers contacts to components.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <vector>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Physics/Rigidbody2D.h"

using namespace Engine;

namespace {

// A step of 0.02 s is 50 steps a second, so a shot moves 0.16 and the hero 0.12 units per step.
constexpr int Lands = 300, Coins = 200, Shots = 50, Queries = 20, MaxResults = 20;
constexpr float LandWidth = 2, Step = 0.02f, RunSpeed = 6, ShotSpeed = 8;
constexpr float WorldEnd = Lands * LandWidth;

// Gives every delivered callback a little work to do. Entering a collision adds its number of
// contact points, while the other three events add one each.
class BenchContactCounter : public Component {
    RR_TYPE(BenchContactCounter)
public:
    int count = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++count; }
    void OnTriggerExit2D(Collider2D*) override { ++count; }
    void OnCollisionEnter2D(const Collision2D& c) override { count += c.contactCount; }
    void OnCollisionExit2D(const Collision2D&) override { ++count; }
};
RR_REGISTER(BenchContactCounter, Component) {}

// Coins stand at x = 1, 4, 7 up to 598, all over the 600 units of land. At height 1.5 with radius
// 0.3 they span 1.2 to 1.8, in the path of the hero running on land whose top is at 0.5.
Vec2 CoinAt(int i) {
    return {i * 3.f + 1, 1.5f};
}
// Shots start 12 units apart, from 0 to 588, cycling through the heights 1.5, 3 and 4.5. Only
// those at 1.5 fly at the height of the hero and the coins.
Vec2 ShotAt(int i) {
    return {i * 12.f, 1.5f + static_cast<float>(i % 3) * 1.5f};
}

// ---------------- ours ----------------

struct OurStage {
    World world;
    // Declared after the world it is built on, so it is constructed after it and destroyed before
    // it.
    PhysicsSystem physics{world};
    BoxCollider2D* hero = nullptr;
    Rigidbody2D* heroBody = nullptr;
    std::vector<Rigidbody2D*> shots;
    Collider2D* found[MaxResults];
    RaycastHit2D hits[MaxResults];
    // Sums the query results so that the queries have an outcome the benchmark uses.
    int sink = 0;

    OurStage() {
        GameObject* map = world.CreateObject("Map");
        for (int i = 0; i < Lands; ++i) {
            GameObject* land = world.CreateObject("Land", &map->transform());
            land->transform().SetLocalPosition({i * LandWidth + LandWidth / 2, 0, 0});
            land->AddComponent<BoxCollider2D>()->SetSize({LandWidth, 1});
        }
        for (int i = 0; i < Coins; ++i) {
            GameObject* coin = world.CreateObject("Coin", &map->transform());
            coin->transform().SetLocalPosition({CoinAt(i).x, CoinAt(i).y, 0});
            auto* c = coin->AddComponent<CircleCollider2D>();
            c->SetRadius(0.3f);
            c->SetIsTrigger(true);
            coin->AddComponent<BenchContactCounter>();
        }
        for (int i = 0; i < Shots; ++i) {
            GameObject* shot = world.CreateObject("Shot");
            shot->transform().SetPosition({ShotAt(i).x, ShotAt(i).y, 0});
            auto* rb = shot->AddComponent<Rigidbody2D>();
            rb->SetBodyType(RigidbodyType2D::Kinematic);
            // Odd shots start to the right and even ones to the left, as in the bare stage.
            rb->SetVelocity({i % 2 ? ShotSpeed : -ShotSpeed, 0});
            auto* c = shot->AddComponent<CircleCollider2D>();
            c->SetRadius(0.2f);
            c->SetIsTrigger(true);
            shot->AddComponent<BenchContactCounter>();
            shots.push_back(rb);
        }
        GameObject* h = world.CreateObject("Hero");
        h->transform().SetPosition({2, 1.3f, 0});
        heroBody = h->AddComponent<Rigidbody2D>();
        heroBody->SetFixedRotation(true);
        hero = h->AddComponent<BoxCollider2D>();
        hero->SetSize({0.7f, 1.4f});
        hero->SetEdgeRadius(0.05f);
        h->AddComponent<BenchContactCounter>();
    }

    void StepOnce() {
        // What behaviours do in their physics-step callbacks: steer the hero, turn the shots round.
        Vec2 v = heroBody->Velocity();
        // Only the horizontal speed is forced. Keeping v.y leaves falling and landing to the
        // solver.
        heroBody->SetVelocity({RunSpeed, v.y});
        // Past x = 590 the hero goes back to the start, so any number of iterations keeps it over
        // land.
        if (hero->transform().Position().x > WorldEnd - 10) hero->transform().SetPosition({2, 1.3f, 0});
        // The direction is tested along with the position, so a shot still outside after turning
        // is not turned back again. Shot 0 starts at x = 0 moving left, reaches -0.16 after one
        // step, is reversed on the next call and flies back in.
        for (Rigidbody2D* s : shots) {
            Vec2 p = s->Position();
            if ((p.x < 0 && s->Velocity().x < 0) || (p.x > WorldEnd && s->Velocity().x > 0))
                s->SetVelocity(-s->Velocity());
        }
        physics.PhysicsStep(Step);
        // Odd queries include triggers and even ones leave them out, ten of each. The bare stage
        // alternates in the same way, and both must change together for the ratio to stay
        // meaningful.
        for (int q = 0; q < Queries; ++q)
            sink += physics.OverlapCollider(
                *hero, q % 2 ? ContactFilter2D::NoFilter() : ContactFilter2D::WithoutTriggers(), found,
                MaxResults);
        // Read after the step, so the vertical 60-unit line goes through the hero's new position.
        Vec2 p = hero->transform().Position().XY();
        sink +=
            physics.Linecast(p + Vec2{0, 30}, p - Vec2{0, 30}, ContactFilter2D::NoFilter(), hits, MaxResults);
    }
};

// ---------------- bare Box2D ----------------

struct BareStage final : b2ContactListener {
    b2World world{b2Vec2(0, -9.81f)};
    b2Body* hero = nullptr;
    b2Fixture* heroFixture = nullptr;
    std::vector<b2Body*> shots;
    int events = 0;
    int sink = 0;

    // Box2D's QueryAABB reports fixtures by their broad-phase boxes, which may be larger than the
    // shapes, so the exact overlap test decides what counts.
    struct Query final : b2QueryCallback {
        b2Fixture* self = nullptr;
        bool useTriggers = true;
        int count = 0;
        bool ReportFixture(b2Fixture* f) override {
            // Returning true here means "skip and carry on"; false would end the whole query. The
            // hero's own body would otherwise count as a hit.
            if (f->GetBody() == self->GetBody() || (!useTriggers && f->IsSensor())) return true;
            if (b2TestOverlap(self->GetShape(), 0, f->GetShape(), 0, self->GetBody()->GetTransform(),
                              f->GetBody()->GetTransform()))
                ++count;
            // Ends the query at 20 hits, the same limit that the result buffer sets in the other
            // stage.
            return count < MaxResults;
        }
    } query;
    struct Ray final : b2RayCastCallback {
        int count = 0;
        float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override {
            ++count;
            // Returning 1 leaves the ray at full length, so it goes on to report every fixture it
            // crosses and not just the nearest.
            return 1;
        }
    } ray;

    void BeginContact(b2Contact*) override { ++events; }
    void EndContact(b2Contact*) override { ++events; }

    BareStage() {
        world.SetContactListener(this);
        // A b2BodyDef is static unless told otherwise, and SetAsBox takes half extents, so each
        // land is 2 by 1 as in the other stage.
        for (int i = 0; i < Lands; ++i) {
            b2BodyDef def;
            def.position.Set(i * LandWidth + LandWidth / 2, 0);
            b2PolygonShape box;
            box.SetAsBox(LandWidth / 2, 0.5f);
            world.CreateBody(&def)->CreateFixture(&box, 1);
        }
        for (int i = 0; i < Coins; ++i) {
            b2BodyDef def;
            def.position.Set(CoinAt(i).x, CoinAt(i).y);
            b2CircleShape circle;
            circle.m_radius = 0.3f;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.isSensor = true;
            world.CreateBody(&def)->CreateFixture(&fd);
        }
        for (int i = 0; i < Shots; ++i) {
            b2BodyDef def;
            // Kinematic bodies move by their velocity alone. Box2D makes contacts only where at
            // least one body is dynamic, so here shots touch neither coins nor lands, just the
            // hero.
            def.type = b2_kinematicBody;
            def.position.Set(ShotAt(i).x, ShotAt(i).y);
            def.linearVelocity.Set(i % 2 ? ShotSpeed : -ShotSpeed, 0);
            b2CircleShape circle;
            circle.m_radius = 0.2f;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.isSensor = true;
            shots.push_back(world.CreateBody(&def));
            shots.back()->CreateFixture(&fd);
        }
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.position.Set(2, 1.3f);
        hero = world.CreateBody(&def);
        b2PolygonShape box;
        // Half extents of 0.35 and 0.7 give the 0.7 by 1.4 box of the other stage, and the polygon
        // radius stands for its edge radius.
        box.SetAsBox(0.35f, 0.7f);
        box.m_radius = 0.05f;
        heroFixture = hero->CreateFixture(&box, 1);
    }

    void StepOnce() {
        b2Vec2 v = hero->GetLinearVelocity();
        hero->SetLinearVelocity({RunSpeed, v.y});
        if (hero->GetPosition().x > WorldEnd - 10) hero->SetTransform({2, 1.3f}, 0);
        for (b2Body* s : shots) {
            b2Vec2 p = s->GetPosition(), sv = s->GetLinearVelocity();
            if ((p.x < 0 && sv.x < 0) || (p.x > WorldEnd && sv.x > 0)) s->SetLinearVelocity(-sv);
        }
        // Eight velocity and three position iterations; changing them changes the baseline's cost
        // and so the ratio.
        world.Step(Step, 8, 3);
        b2AABB box;
        // Taken once after the step and shared by all the queries, since the hero does not move
        // between them.
        heroFixture->GetShape()->ComputeAABB(&box, hero->GetTransform(), 0);
        for (int q = 0; q < Queries; ++q) {
            query.self = heroFixture;
            query.useTriggers = q % 2;
            // The callback object is reused, so a count left from the last query would add to the
            // sum and reach the limit early.
            query.count = 0;
            world.QueryAABB(&query, box);
            sink += query.count;
        }
        b2Vec2 p = hero->GetPosition();
        ray.count = 0;
        world.RayCast(&ray, p + b2Vec2(0, 30), p - b2Vec2(0, 30));
        sink += ray.count;
    }
};

template <class Stage>
void Warm(Stage& s) {
    // 200 steps are 4 simulated seconds, enough to run from x = 2 to about 26, far short of the
    // jump back at 590.
    for (int i = 0; i < 200; ++i) s.StepOnce();  // the hero lands and runs; scratch storage settles
}

void BM_PhysicsStepOurs(benchmark::State& state) {
    OurStage s;
    Warm(s);
    for (auto _ : state) s.StepOnce();
    benchmark::DoNotOptimize(s.sink);
    state.counters["contacts"] = s.physics.ContactCount();
}
BENCHMARK(BM_PhysicsStepOurs)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepBareBox2D(benchmark::State& state) {
    BareStage s;
    Warm(s);
    for (auto _ : state) s.StepOnce();
    benchmark::DoNotOptimize(s.sink);
}
BENCHMARK(BM_PhysicsStepBareBox2D)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn in one loop, so the ratio compares like with like on a busy machine.
// The reported time is ours; "bare_us" and "ratio" are the comparison.
void BM_PhysicsStepRatio(benchmark::State& state) {
    OurStage ours;
    BareStage bare;
    Warm(ours);
    Warm(bare);
    using Clock = std::chrono::steady_clock;
    double oursTotal = 0, bareTotal = 0;
    for (auto _ : state) {
        // The middle timestamp ends one stage's interval and starts the other's, so no time falls
        // between them.
        auto t0 = Clock::now();
        ours.StepOnce();
        auto t1 = Clock::now();
        bare.StepOnce();
        auto t2 = Clock::now();
        double o = std::chrono::duration<double>(t1 - t0).count();
        oursTotal += o;
        bareTotal += std::chrono::duration<double>(t2 - t1).count();
        // With manual timing this value alone drives the reported time and the choice of iteration
        // count; the bare step is left out of both.
        state.SetIterationTime(o);
    }
    benchmark::DoNotOptimize(ours.sink + bare.sink);
    double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = oursTotal / n * 1e6;
    state.counters["bare_us"] = bareTotal / n * 1e6;
    // Above 1 means our layer is slower: 30 us against 20 us gives 1.5.
    state.counters["ratio"] = bareTotal > 0 ? oursTotal / bareTotal : 0;
}
BENCHMARK(BM_PhysicsStepRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
