// The order of lifecycle calls over a few frames, with objects made and destroyed mid-frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;
using TestSupport::Events;
using TestSupport::Probe;

namespace {

Probe* MakeProbe(World& w, const std::string& tag, Transform* parent = nullptr) {
    GameObject* g = new GameObject(tag);
    auto* p = g->AddComponent<Probe>();  // detached: nothing runs yet
    p->tag = tag;
    if (parent)
        g->transform().SetParent(parent, false);
    else
        w.AddRoot(g);
    return p;
}

std::vector<std::string> TakeEvents() {
    std::vector<std::string> e;
    e.swap(Events());
    return e;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(Lifecycle, OrderOverFramesWithMidFrameCreationAndDestruction) {
    World w;
    Events().clear();
    Probe* a = MakeProbe(w, "A");
    Probe* b = nullptr;
    // Creation: Awake and OnEnable before AddRoot returns.
    EXPECT_EQ(TakeEvents(), (Lines{"A.Awake", "A.OnEnable"}));

    int frame = 0;
    a->onUpdate = [&](Probe&) {
        if (frame == 1) b = MakeProbe(w, "B");  // made during A's Update
    };
    a->onFixed = [&](Probe&) {
        if (frame == 3) w.Destroy(b->gameObject());  // B stops at once; it goes at the end of the frame
    };

    // Each frame is exactly one physics step long.
    struct Step {
        Lines expected;
    };
    const std::vector<Step> frames = {
        // Frame 1: A starts; B is made inside A's Update, wakes at once, misses this Update, but is
        // started before the after-all-ticks phase and takes part in it.
        {{"A.Start", "A.Fixed", "A.Update", "B.Awake", "B.OnEnable", "B.Start", "A.Late", "B.Late"}},
        // Frame 2: both in every phase, in creation order.
        {{"A.Fixed", "B.Fixed", "A.Update", "B.Update", "A.Late", "B.Late"}},
        // Frame 3: A destroys B in its physics step; B gets no further ticks and is destroyed at the end.
        {{"A.Fixed", "A.Update", "A.Late", "B.OnDisable", "B.OnDestroy"}},
        // Frame 4: only A.
        {{"A.Fixed", "A.Update", "A.Late"}},
    };
    Ref<Probe> bRef;
    for (size_t i = 0; i < frames.size(); ++i) {
        frame = static_cast<int>(i) + 1;
        w.Frame(0.02);
        EXPECT_EQ(TakeEvents(), frames[i].expected) << "frame " << frame;
        if (frame == 1) bRef = b;
        if (frame == 3) {
            EXPECT_FALSE(bRef) << "B is freed at the end of frame 3";
        }
    }
    EXPECT_TRUE(bRef == nullptr);
}

TEST(Lifecycle, ActivationWakesChildrenAndDisablesMirrorEnables) {
    World w;
    Events().clear();
    GameObject* root = w.CreateObject("Root");
    root->SetActive(false);
    Probe* child = MakeProbe(w, "C", &root->transform());
    EXPECT_TRUE(TakeEvents().empty()) << "an object under an inactive parent does not wake";
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());

    root->SetActive(true);
    EXPECT_EQ(TakeEvents(), (Lines{"C.Awake", "C.OnEnable"}));
    child->SetEnabled(false);
    child->SetEnabled(true);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(TakeEvents(), (Lines{"C.OnDisable", "C.OnEnable", "C.OnDisable", "C.OnEnable"}));

    // A disabled component is awakened but neither enabled nor started.
    GameObject* g = new GameObject("D");
    auto* d = g->AddComponent<Probe>();
    d->tag = "D";
    d->SetEnabled(false);
    w.AddRoot(g);
    w.Frame(0.02);
    auto e = TakeEvents();
    EXPECT_EQ(std::count(e.begin(), e.end(), "D.Awake"), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), "D.Start"), 0);
    EXPECT_EQ(std::count(e.begin(), e.end(), "D.Update"), 0);
    d->SetEnabled(true);
    w.Frame(0.02);
    e = TakeEvents();
    // Enabled between frames: started before the next physics step.
    EXPECT_EQ((Lines{e.begin(), e.begin() + 4}), (Lines{"D.OnEnable", "D.Start", "C.Fixed", "D.Fixed"}));
}

TEST(Lifecycle, PhysicsStepsFollowTheScaledClock) {
    World w;
    Probe* p = MakeProbe(w, "P");
    int steps = 0;
    p->onFixed = [&](Probe&) { ++steps; };
    struct Case {
        float scale;
        int frames;
        double dt;
        int expectedSteps;
    };
    for (const Case& c : {Case{1, 60, 1.0 / 60, 50}, Case{0.5f, 60, 1.0 / 60, 25}, Case{0, 60, 1.0 / 60, 0},
                          Case{1, 1, 2.0, 16}}) {  // a 2 s stall is capped to a third of a second
        steps = 0;
        Time::SetTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i) w.Frame(c.dt);
        EXPECT_EQ(steps, c.expectedSteps) << "scale " << c.scale << " dt " << c.dt;
    }
    Time::SetTimeScale(1);
}

TEST(Lifecycle, DeferredAndDelayedDestruction) {
    World w;
    Events().clear();
    Probe* p = MakeProbe(w, "P");
    Probe* child = MakeProbe(w, "Q", &p->transform());
    Ref<GameObject> parentRef = p->gameObject(), childRef = child->gameObject();
    w.Frame(0.02);
    TakeEvents();

    w.Destroy(p->gameObject(), 0.5f);
    int frames = 0;
    while (parentRef && frames < 100) {
        w.Frame(0.02);
        ++frames;
    }
    EXPECT_EQ(frames, 25) << "half a second of scaled time at 0.02 s per frame";
    EXPECT_FALSE(childRef) << "children go with their parent";
    auto e = TakeEvents();
    Lines tail(e.end() - 4, e.end());
    EXPECT_EQ(tail, (Lines{"P.OnDisable", "P.OnDestroy", "Q.OnDisable", "Q.OnDestroy"}));

    // Destroying a component leaves its object.
    Probe* r = MakeProbe(w, "R");
    Ref<GameObject> rObj = r->gameObject();
    w.Destroy(r);
    w.Frame(0.02);
    EXPECT_TRUE(rObj);
    EXPECT_EQ(rObj->GetComponent<Probe>(), nullptr);
}

// A component destroyed on its own in the frame its object (or an ancestor) is destroyed is freed once,
// and nothing reads it after (a lamp clearing a plant in the frame the plant ends itself does this; the
// sanitizer build catches a read after the free).
TEST(Lifecycle, AComponentAndItsObjectDestroyedInOneFrame) {
    World w;
    Events().clear();
    Probe* parent = MakeProbe(w, "P");
    Probe* child = MakeProbe(w, "Q", &parent->transform());
    Probe* lone = MakeProbe(w, "R");
    Ref<GameObject> parentRef = parent->gameObject(), loneRef = lone->gameObject();
    w.Frame(0.02);
    TakeEvents();
    w.Destroy(child);
    w.Destroy(lone);
    w.Destroy(parent->gameObject());
    w.Destroy(lone->gameObject());
    w.Frame(0.02);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(loneRef);
    TakeEvents();
}

// A spawned copy, destroyed, stays for the next spawn of its original, which takes it up as a new copy:
// the original's values again, placed, enabled and started again, never woken twice; while kept it is
// in no scene search, and a scene load frees it.
TEST(Lifecycle, SpawnedCopiesAreTakenUpAgainAsNewCopies) {
    World w;
    w.SetSceneLoader([](std::string_view, std::vector<GameObject*>&, std::string&) { return true; });
    Events().clear();
    auto* original = new GameObject("Puff");
    Probe* model = original->AddComponent<Probe>();
    model->tag = "Puff";
    model->number = 7;

    GameObject* a = w.Spawn(*original, {1, 2, 0}, 0);
    w.Frame(0.02);
    EXPECT_EQ(TakeEvents(),
              (Lines{"Puff.Awake", "Puff.OnEnable", "Puff.Start", "Puff.Fixed", "Puff.Update", "Puff.Late"}));
    Probe* probe = a->GetComponent<Probe>();
    probe->number = 99;
    a->transform().SetLocalScale({3, 3, 1});

    w.Destroy(a);
    w.Frame(0.02);
    Lines ended = TakeEvents();
    EXPECT_EQ(ended.back(), "Puff.OnDisable");
    EXPECT_EQ(std::count(ended.begin(), ended.end(), "Puff.OnDestroy"), 0);
    EXPECT_EQ(w.Find("Puff"), nullptr);
    std::vector<Probe*> found;
    w.FindObjectsOfType(found, true);
    EXPECT_TRUE(found.empty()) << "a kept copy is in no scene";

    GameObject* again = w.Spawn(*original, {5, 0, 0}, 30);
    EXPECT_EQ(again, a) << "the kept copy, not a new one";
    EXPECT_EQ(probe->number, 7) << "the original's values anew";
    EXPECT_FLOAT_EQ(again->transform().Position().x, 5);
    EXPECT_FLOAT_EQ(again->transform().Rotation(), 30);
    EXPECT_FLOAT_EQ(again->transform().LocalScale().x, 1);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(w.Find("Puff"), again);
    GameObject* other = w.Spawn(*original, {0, 0, 0}, 0);
    EXPECT_NE(other, again) << "one in use is not taken";
    w.Frame(0.02);
    Lines woke = TakeEvents();
    EXPECT_EQ(std::count(woke.begin(), woke.end(), "Puff.Awake"), 1) << "only the new copy wakes";
    EXPECT_EQ(std::count(woke.begin(), woke.end(), "Puff.Start"), 2) << "both start";

    Ref<GameObject> kept = again, live = other;
    w.Destroy(again);
    w.Frame(0.02);
    ASSERT_TRUE(kept);
    w.LoadScene("Next");
    w.Frame(0.02);
    EXPECT_FALSE(kept) << "a scene load frees the kept copies";
    EXPECT_FALSE(live);
    World::DestroyDetached(original);
}

// A spawned copy freed for real (destroyed while under a parent, or with a tree it was moved into) leaves
// its pool: the pool goes on working, and the next scene load does not reach the freed copy (the address
// checker sees it).
TEST(Lifecycle, SpawnedCopiesFreedForRealLeaveTheirPool) {
    for (bool withHolder : {false, true}) {
        SCOPED_TRACE(withHolder ? "freed with the tree it was moved into" : "destroyed under a parent");
        World w;
        w.SetSceneLoader([](std::string_view, std::vector<GameObject*>&, std::string&) { return true; });
        auto* original = new GameObject("Puff");
        original->AddComponent<Probe>()->tag = "Puff";
        GameObject* holder = w.CreateObject("Holder");
        GameObject* a = w.Spawn(*original, {}, 0);
        a->transform().SetParent(&holder->transform(), false);
        Ref<GameObject> freed = a;
        w.Destroy(withHolder ? holder : a);
        w.Frame(0.02);
        EXPECT_FALSE(freed);

        GameObject* b = w.Spawn(*original, {}, 0);
        w.Destroy(b);
        w.Frame(0.02);
        EXPECT_EQ(w.Spawn(*original, {}, 0), b) << "the pool still keeps and hands out copies";
        w.LoadScene("Next");
        w.Frame(0.02);
        World::DestroyDetached(original);
    }
}

// A kept copy keeps its ids: a delayed destroy or a delayed call of its last life must not reach the
// effect that takes it up next, on the root or on a child.
TEST(Lifecycle, ASpawnedCopysTimersEndWithItsLife) {
    World w;
    Events().clear();
    auto* original = new GameObject("Puff");
    original->AddComponent<Probe>()->tag = "Puff";
    auto* glow = new GameObject("Glow");
    glow->AddComponent<Probe>()->tag = "Glow";
    glow->transform().SetParent(&original->transform(), false);

    GameObject* a = w.Spawn(*original, {}, 0);
    w.Frame(0.02);
    auto* rootProbe = a->GetComponent<Probe>();
    auto* childProbe = a->transform().GetChild(0)->gameObject()->GetComponent<Probe>();
    w.Destroy(a, 0.5f);
    w.Destroy(childProbe, 0.5f);
    rootProbe->Invoke("Action_Ping", 0.3f);
    childProbe->InvokeRepeating("Action_Ping", 0.3f, 0.1f);
    w.Destroy(a);  // ended early, before any of them is due
    w.Frame(0.02);

    GameObject* again = w.Spawn(*original, {}, 0);
    ASSERT_EQ(again, a);
    TakeEvents();
    for (int i = 0; i < 50; ++i) w.Frame(0.02);
    Lines e = TakeEvents();
    EXPECT_EQ(std::count(e.begin(), e.end(), "Puff.Ping") + std::count(e.begin(), e.end(), "Glow.Ping"), 0);
    EXPECT_EQ(
        std::count(e.begin(), e.end(), "Puff.OnDisable") + std::count(e.begin(), e.end(), "Glow.OnDisable"),
        0);
    EXPECT_EQ(w.Find("Puff"), again);
    EXPECT_NE(again->transform().GetChild(0)->gameObject()->GetComponent<Probe>(), nullptr);
    World::DestroyDetached(original);
}

// A kept copy that no longer has its original's shape (changed in its life, or the original changed since)
// is freed, so it does not stand first in line and make every later spawn a new copy.
TEST(Lifecycle, ASpawnedCopyThatNoLongerMatchesItsOriginalIsFreed) {
    for (bool copyChanged : {true, false}) {
        SCOPED_TRACE(copyChanged ? "the copy changed" : "the original changed");
        World w;
        Events().clear();
        auto* original = new GameObject("Puff");
        original->AddComponent<Probe>()->tag = "Puff";

        GameObject* a = w.Spawn(*original, {}, 0);
        Ref<GameObject> mismatched = a;
        if (copyChanged) a->AddComponent<TestSupport::Marker>();
        w.Destroy(a);
        w.Frame(0.02);
        if (!copyChanged) original->AddComponent<TestSupport::Marker>();

        GameObject* b = w.Spawn(*original, {}, 0);  // a new copy
        w.Frame(0.02);
        EXPECT_FALSE(mismatched) << "freed";
        Lines e = TakeEvents();
        EXPECT_EQ(std::count(e.begin(), e.end(), "Puff.OnDestroy"), 1) << "destroyed as any object is";
        w.Destroy(b);
        w.Frame(0.02);
        EXPECT_EQ(w.Spawn(*original, {}, 0), b) << "the next spawn takes the copy that matches";
        World::DestroyDetached(original);
    }
}

TEST(Lifecycle, ObjectsKeptAcrossSceneLoads) {
    World w;
    w.SetSceneLoader([](std::string_view name, std::vector<GameObject*>& roots, std::string&) {
        roots.push_back(new GameObject(std::string(name) + "Root"));
        return true;
    });
    GameObject* keep = w.CreateObject("Keep");
    w.DontDestroyOnLoad(keep);
    GameObject* gone = w.CreateObject("Gone");
    Ref<GameObject> keepRef = keep, goneRef = gone;
    w.LoadScene("Next");
    EXPECT_TRUE(goneRef) << "the load happens at the end of the frame";
    w.Frame(0.02);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(goneRef);
    EXPECT_NE(w.Find("NextRoot"), nullptr);
    EXPECT_EQ(w.ActiveSceneName(), "Next");
}

// Looks around when it wakes: what it finds in its children and in the whole scene.
class Seeker : public Component {
    RR_TYPE(Seeker)
public:
    static inline World* world = nullptr;
    static inline std::vector<std::string> seen;
    void Awake() override {
        auto* inChild = gameObject()->GetComponentInChildren<TestSupport::Marker>();
        seen.push_back(inChild ? inChild->label : "none");
        std::vector<TestSupport::Marker*> all;
        world->FindObjectsOfType(all);
        seen.push_back(std::to_string(all.size()));
    }
};
RR_REGISTER(Seeker, Engine::Component) {}

// A component waking in a freshly loaded scene sees every object of it: later roots and its own
// children are active already, though they have not woken yet.
TEST(Lifecycle, WakingComponentsSeeTheWholeLoadedScene) {
    World w;
    w.SetSceneLoader([](std::string_view, std::vector<GameObject*>& roots, std::string&) {
        auto* first = new GameObject("First");
        first->AddComponent<Seeker>();
        auto* child = new GameObject("Child");
        child->AddComponent<TestSupport::Marker>()->label = "child";
        child->transform().SetParent(&first->transform(), false);
        auto* second = new GameObject("Second");
        second->AddComponent<TestSupport::Marker>()->label = "second";
        roots = {first, second};
        return true;
    });
    Seeker::world = &w;
    Seeker::seen.clear();
    std::string error;
    ASSERT_TRUE(w.LoadSceneNow("Scene", error)) << error;
    EXPECT_EQ(Seeker::seen, (Lines{"child", "2"}));
}

TEST(Lifecycle, ALoadedSceneStepsInPhaseWithItsFirstFrame) {
    World w;
    w.SetSceneLoader([](std::string_view, std::vector<GameObject*>& roots, std::string&) {
        roots.push_back(new GameObject("Root"));
        return true;
    });
    w.Frame(0.035);  // one step, and 0.015 s towards the next
    ASSERT_EQ(w.clock().stepCount, 1u);
    std::string error;
    ASSERT_TRUE(w.LoadSceneNow("Next", error)) << error;
    w.Frame(0.01);
    EXPECT_EQ(w.clock().stepCount, 1u) << "the step the old scene was due does not carry over";
    w.Frame(0.01);
    EXPECT_EQ(w.clock().stepCount, 2u);
    EXPECT_NEAR(w.clock().fixedTime, w.clock().gameTime, 1e-9);
}

TEST(Handles, ReadAsNoneOnceTheTargetIsFreedEvenIfTheSlotIsReused) {
    World w;
    GameObject* a = w.CreateObject("A");
    Ref<GameObject> ra = a;
    w.Destroy(a);
    w.Frame(0);
    GameObject* b = w.CreateObject("B");  // likely takes the freed slot
    EXPECT_FALSE(ra);
    EXPECT_TRUE(ra == nullptr);
    EXPECT_EQ(Ref<GameObject>(b).Get(), b);
}

TEST(Transforms, WorldAndLocalConversions) {
    World w;
    GameObject* parent = w.CreateObject("P");
    parent->transform().SetLocalPosition({10, 5, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* child = w.CreateObject("C", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    Vec3 p = child->transform().Position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 7, 1e-5);
    EXPECT_NEAR(child->transform().Rotation(), 90, 1e-5);

    child->transform().SetPosition({12, 5, 0});
    EXPECT_NEAR(child->transform().LocalPosition().x, 0, 1e-5);
    EXPECT_NEAR(child->transform().LocalPosition().y, -1, 1e-5);

    // Re-parenting keeps the world placement when asked to.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().LocalPosition().x, 12, 1e-5);
    EXPECT_NEAR(child->transform().LocalEulerAngles().z, 90, 1e-5);
    EXPECT_NEAR(child->transform().LocalScale().x, 2, 1e-5);
    EXPECT_EQ(parent->transform().ChildCount(), 0u);
}

TEST(Lookup, ComponentsOnParentsChildrenAndTheWholeScene) {
    World w;
    GameObject* root = w.CreateObject("Root");
    GameObject* mid = w.CreateObject("Mid", &root->transform());
    GameObject* leaf = w.CreateObject("Leaf", &mid->transform());
    auto* m = root->AddComponent<TestSupport::Marker>();
    auto* hidden = leaf->AddComponent<TestSupport::Marker>();
    mid->SetActive(false);

    EXPECT_EQ(leaf->GetComponentInParent<TestSupport::Marker>(), m) << "the inactive leaf is skipped";
    EXPECT_EQ(leaf->GetComponentInParent<TestSupport::Marker>(true), hidden);
    EXPECT_EQ(root->GetComponentInChildren<TestSupport::Marker>(), m);
    std::vector<TestSupport::Marker*> all;
    root->GetComponentsInChildren(all, false);
    EXPECT_EQ(all.size(), 1u) << "inactive children are skipped unless asked";
    all.clear();
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 2u);
}

TEST(Lookup, FindObjectOfTypeIncludesInactiveObjectsWhenAsked) {
    World w;
    GameObject* g = w.CreateObject("Hidden");
    auto* m = g->AddComponent<TestSupport::Marker>();
    g->SetActive(false);
    EXPECT_EQ(w.FindObjectOfType<TestSupport::Marker>(), nullptr);
    EXPECT_EQ(w.FindObjectOfType<TestSupport::Marker>(true), m);
    EXPECT_EQ(w.Find("Hidden"), nullptr) << "Find sees active objects only";
}

// Each scene draws its random numbers from the run's seed, whatever an earlier scene drew: a stage
// entered from the menus, after other stages, plays as it does started on its own.
TEST(Lifecycle, EachSceneStartsItsRandomDrawsFromTheSeed) {
    World w;
    w.SetSceneLoader([](std::string_view, std::vector<GameObject*>&, std::string&) { return true; });
    w.random().Seed(7);
    std::string error;
    ASSERT_TRUE(w.LoadSceneNow("First", error)) << error;
    const uint32_t first = w.random().NextU32();
    for (int i = 0; i < 5; ++i) w.random().NextU32();  // what the first scene drew
    ASSERT_TRUE(w.LoadSceneNow("Second", error)) << error;
    EXPECT_EQ(w.random().NextU32(), first);
}
