// The stage's art as the game loads it: every sprite of the stage folders, every clip and controller, the
// hero's animator playing its moves with their start and dust events, and the props' animators; the
// templates of the moving plants, props, decoration and strips, and the effects that remove themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Character/CharacterEffectController.h"
#include "Scripts/Entities/Coin.h"
#include "Scripts/Entities/PropOrb.h"
#include "Scripts/Features/BehaviourDataCheck.h"

namespace StageArt {

// The moves of the hero's animator and the start event each calls; RunSlope is the run down a slope.
const std::vector<std::pair<std::string, std::string>> HeroStates = {
    {"Run", "Run"},           {"RunSlope", "Run"},  {"RunDown", "RunDown"},
    {"Jump", "Jump"},         {"Flip", "Flip"},     {"Drop", "Drop"},
    {"Balance", "Balance"},   {"Dive", "Dive"},     {"Slide", "Slide"},
    {"FlipDown", "FlipDown"}, {"FlipUp", "FlipUp"}, {"Bounce", "Bounce"},
    {"Roll", "Roll"},         {"Idle", "Idle"},     {"Ride", "Ride"},
    {"Death", "Death"},       {"Pull", "Pull"},     {"IdleHolding", "IdleHolding"},
    {"GetUp", "GetUp"},
};

// Operations the art's events call that belong to the hero's modules and the shooter. This recorder
// has them too, so the animators can be played here without those modules.
class EventRecorder : public Engine::Behaviour {
    // A component that notes the events it receives, in place of acting on them.
    RR_TYPE(EventRecorder)
public:
    // Kept in call order, duplicates included; tests clear it between steps so that the front
    // entry belongs to the latest step.
    std::vector<std::string> events;
// Defines a method that records its own name. The name is turned into a string by the
// preprocessor, so the text in the list cannot drift from the method called.
#define RR_NOTE(name)            \
    void name() {                \
        events.push_back(#name); \
    }
    // A method added here also needs its line in the registration below, which is what makes it
    // findable by name.
    RR_NOTE(Event_OnStart_Run)
    RR_NOTE(Event_OnStart_RunDown)
    RR_NOTE(Event_OnStart_Jump)
    RR_NOTE(Event_OnStart_Flip)
    RR_NOTE(Event_OnStart_Drop)
    RR_NOTE(Event_OnStart_Balance)
    RR_NOTE(Event_OnStart_Dive)
    RR_NOTE(Event_OnStart_Slide)
    RR_NOTE(Event_OnStart_FlipDown)
    RR_NOTE(Event_OnStart_FlipUp)
    RR_NOTE(Event_OnStart_Bounce)
    RR_NOTE(Event_OnStart_Roll)
    RR_NOTE(Event_OnStart_Idle)
    RR_NOTE(Event_OnStart_Ride)
    RR_NOTE(Event_OnStart_Death)
    RR_NOTE(Event_OnStart_Pull)
    RR_NOTE(Event_OnStart_IdleHolding)
    RR_NOTE(Event_OnStart_GetUp)
    RR_NOTE(Event_SpawnRunDust)
    RR_NOTE(Event_SpawnDownRunDust)
    RR_NOTE(Event_Shoot)
#undef RR_NOTE
    size_t Count(const std::string& e) const {
        // Compares whole names, so counting "Event_OnStart_Run" does not pick up
        // "Event_OnStart_RunDown".
        return std::count(events.begin(), events.end(), e);
    }
};

RR_REGISTER(EventRecorder, Engine::Behaviour) {
    // Clips name their event methods as text, so the methods have to be registered and not just
    // declared.
    RR_METHOD(Event_OnStart_Run);
    RR_METHOD(Event_OnStart_RunDown);
    RR_METHOD(Event_OnStart_Jump);
    RR_METHOD(Event_OnStart_Flip);
    RR_METHOD(Event_OnStart_Drop);
    RR_METHOD(Event_OnStart_Balance);
    RR_METHOD(Event_OnStart_Dive);
    RR_METHOD(Event_OnStart_Slide);
    RR_METHOD(Event_OnStart_FlipDown);
    RR_METHOD(Event_OnStart_FlipUp);
    RR_METHOD(Event_OnStart_Bounce);
    RR_METHOD(Event_OnStart_Roll);
    RR_METHOD(Event_OnStart_Idle);
    RR_METHOD(Event_OnStart_Ride);
    RR_METHOD(Event_OnStart_Death);
    RR_METHOD(Event_OnStart_Pull);
    RR_METHOD(Event_OnStart_IdleHolding);
    RR_METHOD(Event_OnStart_GetUp);
    RR_METHOD(Event_SpawnRunDust);
    RR_METHOD(Event_SpawnDownRunDust);
    RR_METHOD(Event_Shoot);
}

namespace {

// Paths below Assets/Sprites. Subfolders are searched too, so a folder listed here covers the tree
// under it.
const char* const SpriteFolders[] = {"Hero",
                                     "Terrain",
                                     "Pickups",
                                     "Plants",
                                     "Effects",
                                     "Chasers",
                                     "Decor",
                                     "Props",
                                     "Bosses",
                                     "Backdrops",
                                     "Backgrounds/Graveyard"};
// Listed by hand, not read from disk, so a controller whose file disappears fails the test and
// does not just drop out of it.
const char* const ControllerNames[] = {
    "Zombie", "Coin",    "Orb",       "PeaShooter",     "Biter",    "BounceGate", "Spreader",
    "Lobber", "Watcher", "DaveHead",  "Charger",        "Beet",     "Turnip",     "Onion",
    "Seed",   "Grass",   "PeaRaider", "StoryPeaRaider", "Shikigami"};

// Asset names of every file with `extension` under Assets/<kind>/<folder>.
std::vector<std::string> NamesIn(const std::string& kind, const std::string& folder,
                                 const std::string& extension) {
    std::vector<std::string> names;
    std::filesystem::path base = std::filesystem::path(ROTRUNNER_SOURCE_ASSETS) / kind;
    // Goes into subfolders, unlike TemplatesIn. A missing folder throws and fails the calling
    // test.
    for (const auto& e : std::filesystem::recursive_directory_iterator(base / folder)) {
        if (e.path().extension() != extension) continue;
        // Relative to the kind's folder, with the extension dropped and forward slashes on each
        // platform: Sprites/Hero/Run0.png becomes "Hero/Run0", the form the asset database loads
        // by.
        std::string rel = std::filesystem::relative(e.path(), base).replace_extension().generic_string();
        names.push_back(rel);
    }
    // The iteration order is unspecified, so sorting makes the order of checks repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Opens the committed assets in a fresh world that has the animation system alone, so animators
// advance without the game's other systems.
class StageArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the root changes; the database is shared by all tests in the process.
        _root = Engine::AssetDatabase::Root();
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
        world = std::make_unique<Engine::World>();
        system = std::make_unique<Engine::AnimationSystem>(*world);
        // The world holds a plain pointer; the fixture remains the owner.
        world->AddSystem(system.get());
    }
    void TearDown() override {
        // Detaches the system, then destroys the world before it. The explicit resets are needed
        // because the default reverse member order would destroy the system first. The assets are
        // cleared after the objects made from them are gone.
        world->RemoveSystem(system.get());
        world.reset();
        system.reset();
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetRoot(_root);
    }

    // Loads an asset by name and reports the database's own error text if that fails. The result
    // can be null, so a caller that goes on to use it must check.
    template <class T>
    T* Load(const std::string& name) {
        std::string error;
        T* asset = Engine::AssetDatabase::Load<T>(name, error);
        EXPECT_NE(asset, nullptr) << name << ": " << error;
        return asset;
    }

    // An animated object with a recorder and a renderer, and a "Body" child with a renderer of its own
    // (the hero's frames play on the child).
    Engine::Animator* Make(const std::string& controller, EventRecorder** recorder,
                           Engine::SpriteRenderer** body, Engine::SpriteRenderer** own = nullptr) {
        // The object takes the controller's name. Both `recorder` and `body` are always written
        // through and must not be null; `own` may be left out when the root's renderer is of no
        // interest.
        Engine::GameObject* g = world->CreateObject(controller);
        *recorder = g->AddComponent<EventRecorder>();
        auto* r = g->AddComponent<Engine::SpriteRenderer>();
        if (own) *own = r;
        // Curves find their targets by child name, so "Body" and the "Weapon" beneath it must be
        // spelled as the clips spell them.
        Engine::GameObject* child = world->CreateObject("Body", &g->transform());
        *body = child->AddComponent<Engine::SpriteRenderer>();
        world->CreateObject("Weapon", &child->transform())->AddComponent<Engine::SpriteRenderer>();
        auto* a = g->AddComponent<Engine::Animator>();
        // The entry state starts playing by itself once frames run; tests call Play just to jump
        // elsewhere.
        a->SetController(Load<Engine::AnimatorController>(controller));
        return a;
    }

    void Seconds(double s) {
        // Steps at 60 frames a second and rounds to the nearest count: 0.52 s is 31.2 and becomes
        // 31 frames, 0.4 s becomes 24. The expected event counts below depend on this step.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world->Frame(1.0 / 60);
    }

    // Returns null after recording the failure, so callers test the pointer before using it.
    Engine::GameObject* LoadTemplate(const std::string& name) {
        std::string error;
        Engine::GameObject* t = Engine::AssetDatabase::LoadTemplate(name, error);
        EXPECT_NE(t, nullptr) << name << ": " << error;
        return t;
    }
    // Live objects at the world's top level named `name`.
    int CountRoots(const std::string& name) const {
        int n = 0;
        // Adds 0 or 1 per root. An object being destroyed may still be listed, so it is excluded
        // explicitly.
        for (const Engine::GameObject* r : world->Roots()) n += !r->IsDestroying() && r->Name() == name;
        return n;
    }

    std::unique_ptr<Engine::World> world;
    std::unique_ptr<Engine::AnimationSystem> system;

private:
    std::string _root;
};

// Covers the files directly in the folder and returns names such as "Props/ThornWheel", ready for
// LoadTemplate.
std::vector<std::string> TemplatesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::filesystem::path base = std::filesystem::path(ROTRUNNER_SOURCE_ASSETS) / "Templates";
    for (const auto& e : std::filesystem::directory_iterator(base / folder))
        if (e.path().extension() == ".json") names.push_back(folder + "/" + e.path().stem().string());
    // Sorted because the file system promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

// Visits the object and then its children, depth first. `where` remains the template's name, so a
// message shows the template and the failing object but not the path between them.
void CheckTree(const Engine::GameObject& g, const std::string& where) {
    std::string problem;
    EXPECT_TRUE(Features::BehaviourDataCheck::Check(g, problem))
        << where << "/" << g.Name() << ": " << problem;
    for (size_t i = 0; i < g.transform().ChildCount(); ++i)
        CheckTree(*g.transform().GetChild(i)->gameObject(), where);
}

// Lowest opaque row of a sprite, in world units above its pivot.
float LowestOpaqueAbovePivot(Engine::Sprite& s) {
    // The pixels belong to the whole atlas page, so the sprite's own rectangle has to be found in
    // it first.
    const Engine::Texture& page = *s.texture();
    const auto& px = page.Pixels();
    const Engine::RectF& r = s.PixelRect();
    // The rectangle is measured from the bottom of the page while pixel rows are stored from the
    // top. With a page 100 high and a rectangle at y 10 with height 20, the top row is 100 - 30 =
    // 70.
    int top = page.Height() - static_cast<int>(r.y + r.height);  // the sprite's top row in the page
    // Starts at the sprite's bottom row and goes up, so the first opaque pixel met decides the
    // result.
    for (int j = static_cast<int>(r.height) - 1; j >= 0; --j) {
        for (int i = 0; i < static_cast<int>(r.width); ++i) {
            uint32_t p = px[static_cast<size_t>(top + j) * page.Width() + static_cast<size_t>(r.x) + i];
            // The top byte is the alpha, and faint edge pixels at 128 or below are ignored. Row j
            // lies height - 1 - j rows above the bottom edge; subtracting the pivot's height gives
            // the distance from the pivot. For height 20, pivot 0.1 and j = 17 that is 2 - 2 = 0.
            // A negative result means the art reaches below the pivot.
            if ((p >> 24) > 128) return (r.height - 1 - j - s.Pivot().y * r.height) / s.PixelsPerUnit();
        }
    }
    // A fully transparent sprite gives a huge distance, so a check for a value near zero fails and
    // does not pass by accident.
    return 1e9f;
}

}  // namespace

TEST_F(StageArtTest, EverySpriteLoadsWithItsPivotAndScale) {
    size_t count = 0;
    for (const char* folder : SpriteFolders) {
        for (const std::string& name : NamesIn("Sprites", folder, ".png")) {
            SCOPED_TRACE(name);
            Engine::Sprite* s = Load<Engine::Sprite>(name);
            // The failure was recorded in Load; going on lets one run report all broken sprites.
            if (!s) continue;
            ++count;
            EXPECT_GT(s->PixelWidth(), 0);
            // The pivot is a fraction of the sprite's size, so 0 to 1 means it lies within the
            // sprite's rectangle.
            EXPECT_GE(s->Pivot().x, 0.f);
            EXPECT_LE(s->Pivot().x, 1.f);
            EXPECT_GE(s->Pivot().y, 0.f);
            EXPECT_LE(s->Pivot().y, 1.f);
            // Asserted, because the next line reads through the pointer.
            ASSERT_NE(s->texture(), nullptr);
            EXPECT_LE(s->texture()->Width(), 2048) << "sprites of a folder share atlas pages";
        }
    }
    // Guards against a search that finds few or no files, in which case the loop above would pass
    // with nothing checked.
    EXPECT_GT(count, 120u);

    // The hero is 1.5 units tall standing, and its feet sit on the pivot in every running and standing
    // frame, so it runs on the land's surface line without floating or sinking.
    Engine::Sprite* idle = Load<Engine::Sprite>("Hero/Idle0");
    ASSERT_NE(idle, nullptr);
    // Accepts heights from 1.4 to 1.7 units.
    EXPECT_NEAR(idle->Size().y, 1.55f, 0.15f);
    for (std::string name :
         {"Hero/Run0", "Hero/Run3", "Hero/Run6", "Hero/RunSlope2", "Hero/Idle1", "Hero/Pull0"}) {
        SCOPED_TRACE(name);
        Engine::Sprite* s = Load<Engine::Sprite>(name);
        ASSERT_NE(s, nullptr);
        // The feet may be 0.05 units above or below the pivot.
        EXPECT_NEAR(LowestOpaqueAbovePivot(*s), 0.f, 0.05f);
    }
    // Strips that tile along a land put the running surface on their pivot line and span whole tiles.
    Engine::Sprite* grass = Load<Engine::Sprite>("Terrain/GrassTop");
    ASSERT_NE(grass, nullptr);
    // Exactly zero: the strip begins at its pivot, so pieces can be laid end to end from their
    // left edges without a correction.
    EXPECT_EQ(grass->Pivot().x, 0.f);
    // The surface line lies inside the strip, between 30 and 80 percent of its height, which
    // leaves art both above and below it.
    EXPECT_GT(grass->Pivot().y, 0.3f);
    EXPECT_LT(grass->Pivot().y, 0.8f);
    Engine::Sprite* board = Load<Engine::Sprite>("Terrain/Board");
    ASSERT_NE(board, nullptr);
    EXPECT_GT(board->Border().left, 0.f) << "a board stretches between its ends";
}

TEST_F(StageArtTest, EveryClipAndControllerLoads) {
    size_t clips = 0;
    for (const char* folder :
         {"Hero", "Pickups", "Plants", "Effects", "Terrain", "Props", "Chasers", "Decor", "Bosses"})
        for (const std::string& name : NamesIn("Animations/Clips", folder, ".json")) {
            SCOPED_TRACE(name);
            // The comparison is evaluated first, so this adds 1 for a loaded clip and 0 for a
            // failed one.
            clips += Load<Engine::AnimationClip>(name) != nullptr;
        }
    EXPECT_GT(clips, 30u);
    for (const char* name : ControllerNames) {
        SCOPED_TRACE(name);
        // The result is not needed; Load itself fails the test when the controller is missing or
        // broken.
        Load<Engine::AnimatorController>(name);
    }
}

// Every template of the moving and shooting things loads with its art, clips and sounds.
TEST_F(StageArtTest, EveryBehaviourTemplateLoads) {
    for (const char* name :
         {"Plants/Spreader",         "Plants/Lobber",     "Plants/Watcher",      "Plants/PeaShooter",
          "Projectiles/Pea",         "Projectiles/Spore", "Projectiles/Seed",    "Projectiles/Thorn",
          "Projectiles/BrainShot",   "Props/ThornWheel",  "Props/FloatingSkull", "Props/BouncingPumpkin",
          "Props/CrumbleSlab",       "Hazards/DaveHead",  "Items/ZombieLamp",    "Items/AttackBall",
          "Items/AttackBallSpawner", "Effects/Dust",      "Effects/Sparkle",     "Effects/Blast",
          "Effects/PeaSplat"}) {
        SCOPED_TRACE(name);
        std::string error;
        // Loading is all that is checked here. The names are spelled out, so a deleted template
        // fails here, where a folder listing would simply be shorter.
        EXPECT_NE(Engine::AssetDatabase::LoadTemplate(name, error), nullptr) << error;
    }
}

TEST_F(StageArtTest, HeroAnimatorHasEveryMoveWithItsStartEvent) {
    // Inspects the controller as data without playing it; the next test plays the same moves.
    auto* c = Load<Engine::AnimatorController>("Zombie");
    ASSERT_NE(c, nullptr);
    // The lookup gives an index, negative when the parameter is absent. The slope switch is set by
    // this name when the animator is played.
    EXPECT_GE(c->FindParameter("OnDownSlope"), 0);
    // Must stop the test on failure, since layers 0 and 1 are indexed below.
    ASSERT_EQ(c->layers.size(), 2u) << "moves on layer 0, attacks on layer 1";
    const Engine::AnimatorLayer& body = c->layers[0];
    // The default state is what plays when nothing has been asked for, so a new hero starts out
    // running.
    EXPECT_EQ(body.states[body.defaultState].name, "Run");
    for (const auto& [state, move] : HeroStates) {
        SCOPED_TRACE(state);
        int i = body.FindState(state);
        ASSERT_GE(i, 0);
        const Engine::AnimationClip* clip = body.states[i].clip;
        ASSERT_NE(clip, nullptr);
        ASSERT_FALSE(clip->events.empty());
        // At time 0 the event is due on the first frame of the move. It must also be first in the
        // list, so it comes ahead of dust or other events.
        EXPECT_EQ(clip->events.front().time, 0.f);
        // State and move can differ: the state RunSlope is expected to call "Event_OnStart_Run".
        EXPECT_EQ(clip->events.front().method, "Event_OnStart_" + move);
    }
    EXPECT_GE(c->layers[1].FindState("Cast"), 0);
    EXPECT_GE(c->layers[1].FindState("Hurt"), 0);
}

TEST_F(StageArtTest, HeroAnimatorRunsTheRopeSwingsAndDust) {
    EventRecorder* rec = nullptr;
    Engine::SpriteRenderer* body = nullptr;
    Engine::Animator* a = Make("Zombie", &rec, &body);
    // 31 frames, about 0.517 s, which has to cover both steps of the run and no third one.
    Seconds(0.52);
    EXPECT_EQ(a->CurrentStateName(0), "Run");
    EXPECT_GE(rec->Count("Event_OnStart_Run"), 1u);
    EXPECT_EQ(rec->Count("Event_SpawnRunDust"), 2u) << "one puff per step";
    ASSERT_NE(body->sprite, nullptr);
    // A search limited to position 0 tests for a prefix, so any frame of the run is accepted. The
    // frame is read from the Body child, where the hero's clips draw.
    EXPECT_EQ(body->sprite->Name().rfind("Hero/Run", 0), 0u) << body->sprite->Name();

    // From the top of the rope to its underside: the swing leads into the run under the rope.
    rec->events.clear();
    a->Play("FlipDown");
    // RunDown is never asked for: the swing must end and lead there by its own transition within
    // 24 frames.
    Seconds(0.4);
    EXPECT_EQ(a->CurrentStateName(0), "RunDown");
    // Asserted before the first two entries are read.
    ASSERT_GE(rec->events.size(), 2u);
    EXPECT_EQ(rec->events[0], "Event_OnStart_FlipDown");
    EXPECT_EQ(rec->events[1], "Event_OnStart_RunDown");
    Seconds(0.5);
    EXPECT_GE(rec->Count("Event_SpawnDownRunDust"), 2u);
    // The dust for running on top must stay silent below the rope, or puffs would appear on the
    // wrong side.
    EXPECT_EQ(rec->Count("Event_SpawnRunDust"), 0u);

    // And back up on top.
    rec->events.clear();
    a->Play("FlipUp");
    Seconds(0.4);
    // The same check in the other direction: the state changes without a second Play.
    EXPECT_EQ(a->CurrentStateName(0), "Run");
    ASSERT_GE(rec->events.size(), 2u);
    EXPECT_EQ(rec->events[0], "Event_OnStart_FlipUp");
    EXPECT_EQ(rec->events[1], "Event_OnStart_Run");

    // Down a slope the run leans back and still reports a run; off the slope it returns.
    a->SetBool("OnDownSlope", true);
    // Setting the switch does not change the state at once; the transition gets 36 frames to
    // complete.
    Seconds(0.6);
    EXPECT_EQ(a->CurrentStateName(0), "RunSlope");
    a->SetBool("OnDownSlope", false);
    Seconds(0.6);
    EXPECT_EQ(a->CurrentStateName(0), "Run");

    // A hit shows the hurt pose over any move, then the move's own frames again.
    a->Play("Jump");
    // One frame lets the jump begin on layer 0 before the hurt pose is started on layer 1.
    world->Frame(1.0 / 60);
    a->Play("Hurt", 1);
    world->Frame(1.0 / 60);
    // Both layers drive the Body's sprite, and the higher one wins while it plays.
    EXPECT_EQ(body->sprite->Name(), "Hero/Hurt0");
    Seconds(0.4);
    // The hurt state falls back to the empty state by itself, which uncovers layer 0. The jump
    // kept advancing underneath, so it now shows its falling frames.
    EXPECT_EQ(a->CurrentStateName(1), "None");
    EXPECT_EQ(body->sprite->Name().rfind("Hero/Fall", 0), 0u) << body->sprite->Name();

    // Every move played by name fires its own start event on its first frame.
    for (const auto& [state, move] : HeroStates) {
        SCOPED_TRACE(state);
        // Without this the front entry would still be the event of an earlier move.
        rec->events.clear();
        a->Play(state);
        world->Frame(1.0 / 60);
        ASSERT_FALSE(rec->events.empty());
        // Checks the first entry alone; further events in the same frame are allowed.
        EXPECT_EQ(rec->events.front(), "Event_OnStart_" + move);
    }
}

TEST_F(StageArtTest, PropAnimatorsPlayTheirFrames) {
    EventRecorder* rec = nullptr;
    Engine::SpriteRenderer* unused = nullptr;
    Engine::SpriteRenderer* renderer = nullptr;
    // Plants draw on the root object, so its renderer is requested through the last argument and
    // the Body's is ignored.
    Engine::Animator* shooter = Make("PeaShooter", &rec, &unused, &renderer);
    Seconds(0.5);
    EXPECT_EQ(shooter->CurrentStateName(), "Idle");
    EXPECT_EQ(rec->Count("Event_Shoot"), 0u);
    shooter->SetBool("Shoot", true);
    // The switch alone does not fire at once. This reaches 0.5 + 1.4 = 1.9 s, just short of the 2
    // s breath, and the next 0.4 s carries it to 2.3 s and into the shot.
    Seconds(1.4);
    EXPECT_EQ(shooter->CurrentStateName(), "Idle") << "the breath of 2 s ends first";
    EXPECT_EQ(rec->Count("Event_Shoot"), 0u);
    Seconds(0.4);
    EXPECT_EQ(shooter->CurrentStateName(), "Shoot");
    EXPECT_EQ(rec->Count("Event_Shoot"), 1u);
    Seconds(2.5);
    EXPECT_EQ(rec->Count("Event_Shoot"), 2u) << "one pea per breath and shot";
    // Turned off at about 4.8 s, after the second shot. The next 2.5 s are longer than a breath,
    // so a third shot would have shown up.
    shooter->SetBool("Shoot", false);
    Seconds(2.5);
    EXPECT_EQ(shooter->CurrentStateName(), "Idle");
    EXPECT_EQ(rec->Count("Event_Shoot"), 2u) << "no more once the switch is off";
    shooter->Play("Death");
    // Leaves the death clip ample time to end; the renderer must keep the last frame and not
    // return to Idle.
    Seconds(1.0);
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->Name(), "Plants/PeaShooterDeath2") << "a dead plant stays wilted";

    // From here `rec` points at the biter's recorder, so the shooter's events can no longer be
    // read through it. The shooter stays in the world and keeps playing.
    Engine::Animator* biter = Make("Biter", &rec, &unused);
    Seconds(1.6);
    EXPECT_EQ(biter->CurrentStateName(), "Bite") << "the biter snaps on its own after breathing a while";
    Seconds(0.6);
    EXPECT_EQ(biter->CurrentStateName(), "Idle");

    Engine::SpriteRenderer* coinRenderer = nullptr;
    Make("Coin", &rec, &unused, &coinRenderer);
    std::set<std::string> seen;
    // 40 frames are two thirds of a second. The set keeps one entry per name, so repeats do not
    // count and a skipped frame leaves it short of six.
    for (int i = 0; i < 40; ++i) {
        world->Frame(1.0 / 60);
        if (coinRenderer->sprite) seen.insert(coinRenderer->sprite->Name());
    }
    EXPECT_EQ(seen.size(), 6u) << "every spin frame shows within one turn";
}

TEST_F(StageArtTest, EventsOfTheHerosModulesAreRegistered) {
    // The recorder above stands in for the hero's modules; the game's own classes must own every
    // operation the hero's clips call.
    auto ownedElsewhere = [](const std::string& method) {
        // One other component type with the method is enough. The recorder is excluded by its
        // address, as it has all these methods and would make the check pass every time.
        for (const Engine::TypeInfo* t : Engine::TypeInfo::All())
            if (t != &EventRecorder::StaticType() && t->category == Engine::TypeCategory::Component &&
                t->FindMethod(method))
                return true;
        return false;
    };
    std::vector<std::string> hero;
    // Run and RunSlope share a start event, so that name is checked twice, which does no harm.
    for (const auto& [state, move] : HeroStates) hero.push_back("Event_OnStart_" + move);
    hero.push_back("Event_SpawnRunDust");
    hero.push_back("Event_SpawnDownRunDust");
    for (const std::string& m : hero) EXPECT_TRUE(ownedElsewhere(m)) << m << " is called by the hero's clips";
}

TEST_F(StageArtTest, EveryTemplateLoadsAndPassesTheBehaviourCheck) {
    size_t count = 0;
    // Read from the folders, so a new template is checked without being added to a list.
    for (const char* folder : {"Chasers", "Props", "Decor", "Backdrops", "Effects", "Bosses"})
        for (const std::string& name : TemplatesIn(folder)) {
            SCOPED_TRACE(name);
            // A failed load is already reported; skipping it keeps the count to templates that
            // were walked.
            if (Engine::GameObject* t = LoadTemplate(name)) {
                CheckTree(*t, name);
                ++count;
            }
        }
    // Stops empty folders from passing unnoticed.
    EXPECT_GE(count, 15u);
}

// The hero's dust, the coins' and orbs' sparkle and the leaves' fluff: a copy of each is gone shortly
// after its animation ends, so a long run never gathers them.
TEST_F(StageArtTest, LeftBehindEffectsRemoveThemselves) {
    std::vector<const Engine::GameObject*> effects;
    Engine::GameObject* hero = LoadTemplate("Characters/Zombie");
    ASSERT_NE(hero, nullptr);
    auto* fx = hero->GetComponent<Character::CharacterEffectController>();
    ASSERT_NE(fx, nullptr);
    // Takes the addresses of the fields, so the list does not copy the references.
    for (const auto* r : {&fx->runDust, &fx->runDustFlipped, &fx->downRunDust, &fx->downRunDustFlipped,
                          &fx->slideDust, &fx->slideDustFlipped}) {
        ASSERT_TRUE(r->Get() != nullptr) << "every dust of the hero is set";
        effects.push_back(r->Get());
    }
    Engine::GameObject* coin = LoadTemplate("Items/Coin");
    ASSERT_NE(coin, nullptr);
    // A null effect is not caught here but by the assertion in the loop below.
    effects.push_back(coin->GetComponent<Entities::Coin>()->collectEffect.Get());
    for (const char* orb : {"Items/ShieldOrb", "Items/SuperRunOrb"}) {
        Engine::GameObject* o = LoadTemplate(orb);
        ASSERT_NE(o, nullptr);
        effects.push_back(o->GetComponent<Entities::PropOrb>()->pickUpEffect.Get());
    }
    effects.push_back(LoadTemplate("Effects/LeafFluff"));
    for (const Engine::GameObject* e : effects) {
        ASSERT_NE(e, nullptr);
        SCOPED_TRACE(e->Name());
        world->Instantiate(*e, Engine::Vec3{0, 0, 0}, 0);
        // 6 frames, then 30 more: the copy must outlive 0.1 s and be gone by 0.6 s. The count of 1
        // shows the copy was really made, so the later 0 means it removed itself.
        Seconds(0.1f);
        EXPECT_EQ(CountRoots(e->Name()), 1);
        Seconds(0.5f);
        EXPECT_EQ(CountRoots(e->Name()), 0);
    }
}

}  // namespace StageArt
