// What the camera and world triggers do: the camera's offset and zoom arriving in their time, its focus
// and freeze; objects shown, hidden, switched on, animated and spawned; the stage's screens and spawner.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/World.h"
#include "Scripts/Entities/AttackBallSpawner.h"
#include "Scripts/Triggers/AnimationTrigger.h"
#include "Scripts/Triggers/CameraFocusCharacterTrigger.h"
#include "Scripts/Triggers/CameraFocusLandTrigger.h"
#include "Scripts/Triggers/CameraFocusLockTrigger.h"
#include "Scripts/Triggers/CameraFreezeTrigger.h"
#include "Scripts/Triggers/CameraOffsetTrigger.h"
#include "Scripts/Triggers/CameraScaleTrigger.h"
#include "Scripts/Triggers/EnableComponentTrigger.h"
#include "Scripts/Triggers/ObjectActiveTrigger.h"
#include "Scripts/Triggers/SpawnObjectTrigger.h"
#include "Scripts/Triggers/StartSpawnAttackBallTrigger.h"
#include "Scripts/Triggers/TransitionTrigger.h"
#include "Scripts/Triggers/WarningTrigger.h"
#include "Scripts/UI/Transition.h"
#include "Scripts/UI/WarningToast.h"
#include "tests/Triggers/TriggerFixture.h"

using namespace TriggerTest;
using namespace Triggers;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;
using Entities::FollowCamera;

namespace {

// Lets the running hero set off one trigger after another and checks what each did to the camera,
// the objects or the game's clock. Fire places a trigger just ahead of him, fills in its fields
// and steps the world until it is marked, so the checks that follow see the state at the moment of
// contact, and further steps show what happens over time. The hero isn't put back between firings,
// so each trigger is placed from where he is by then. Steps are 0.02 s, which makes 50 of them a
// second.
struct WorldTriggers : TriggerFixture {
    void SetUp() override {
        TriggerFixture::SetUp();
        camera = w.MakeCamera();
        w.Settle(5);
    }
    template <class T, class F>
    T* Fire(F setup, float y = 0) {
        // The area is 1 wide, so its near edge is 1.5 units ahead, about 0.15 s of running; the
        // 100 steps allowed below are 2 s.
        T* t = MakeTrigger<T>(HeroX() + 2, y);
        setup(*t);
        // EXPECT and not ASSERT, since a fatal GoogleTest assertion needs a function returning
        // void. After a miss the test goes on with a trigger that hasn't fired.
        EXPECT_GT(w.StepUntil([&] { return t->Triggered(); }, 100), 0);
        return t;
    }
    float Distance(Vec2 a, Vec2 b) const { return std::sqrt((a - b).SqrMagnitude()); }
    FollowCamera* camera = nullptr;
};

}  // namespace

TEST_F(WorldTriggers, TheCameraOffsetArrivesInItsTimeWhateverTheDistance) {
    for (const Vec2 goal : {Vec2{2, -2.3f}, Vec2{-4, -1.8f}, Vec2{-10, 3}}) {
        SCOPED_TRACE(testing::Message() << goal.x << ", " << goal.y);
        // Both the present offset and the goal go back to the default; otherwise the second case
        // would start from where the first one ended, and distance would be wrong.
        camera->SetOffset(FollowCamera::DefaultOffset);
        camera->TargetOffset = FollowCamera::DefaultOffset;
        const float distance = Distance(goal, FollowCamera::DefaultOffset);
        Fire<CameraOffsetTrigger>([&](CameraOffsetTrigger& t) {
            t.offset = goal;
            t.time = 2;
        });
        // The speed is taken from the distance so that the time is kept: a distance of 6 in 2 s
        // gives 3 units a second, a longer one a higher speed.
        EXPECT_NEAR(camera->OffsetSpeed, distance / 2, 1e-4);
        w.Steps(50);
        // The slack is one step's movement, 0.02 s times the speed, as the camera may already have
        // moved in the step that fired.
        EXPECT_NEAR(Distance(camera->Offset(), goal), distance / 2, 0.02f * camera->OffsetSpeed + 1e-4f)
            << "half way after a second";
        w.Steps(50);
        EXPECT_EQ(camera->Offset(), goal) << "there after two";
    }
}

TEST_F(WorldTriggers, AnImmediateOffsetMovesTheCameraInTheSameFrameAndBackToTheDefault) {
    Fire<CameraOffsetTrigger>([](CameraOffsetTrigger& t) {
        t.offset = {3, 1};
        t.offsetImmediately = true;
    });
    EXPECT_EQ(camera->Offset(), Vec2(3, 1));
    EXPECT_EQ(camera->TargetOffset, Vec2(3, 1));
    Fire<CameraOffsetTrigger>([](CameraOffsetTrigger& t) {
        t.offsetToDefault = true;
        t.offset = {9, 9};  // not used
        t.time = 0.5f;
    });
    EXPECT_EQ(camera->TargetOffset, FollowCamera::DefaultOffset);
    w.Steps(26);
    EXPECT_EQ(camera->Offset(), FollowCamera::DefaultOffset);
}

TEST_F(WorldTriggers, TheZoomArrivesInItsTimeOrAtOnce) {
    Fire<CameraScaleTrigger>([](CameraScaleTrigger& t) {
        t.scale = 2;
        t.time = 2;
    });
    EXPECT_FLOAT_EQ(camera->TargetScale, 2);
    // From 1 to 2 in 2 s is 0.5 a second, and so 1.5 after the first 50 steps; the tolerance there
    // is just above one step's 0.01.
    EXPECT_FLOAT_EQ(camera->ScaleSpeed, 0.5f);
    w.Steps(50);
    EXPECT_NEAR(camera->Scale(), 1.5f, 0.011f);
    w.Steps(50);
    EXPECT_NEAR(camera->Scale(), 2, 1e-5);
    Fire<CameraScaleTrigger>([](CameraScaleTrigger& t) {
        t.scale = 0.5f;
        t.scaleImmediately = true;
    });
    EXPECT_FLOAT_EQ(camera->Scale(), 0.5f);
    // From 2 to 0.5 is a distance of 1.5, and with no time given here it counts as one second. The
    // distance has to be measured before the zoom jumps, or it would be 0.
    EXPECT_FLOAT_EQ(camera->ScaleSpeed, 1.5f) << "the speed is set all the same";
}

TEST_F(WorldTriggers, TheFocusLocksUnlocksAndFreezes) {
    Fire<CameraFocusLockTrigger>([](CameraFocusLockTrigger& t) { t.focusLockY = 5; });
    ASSERT_TRUE(camera->FocusLockY.has_value());
    EXPECT_FLOAT_EQ(*camera->FocusLockY, 5);
    Fire<CameraFocusLockTrigger>([](CameraFocusLockTrigger& t) { t.lockFocus = false; });
    EXPECT_FALSE(camera->FocusLockY.has_value()) << "an earlier lock is removed";

    Fire<CameraFreezeTrigger>([](CameraFreezeTrigger&) {});
    EXPECT_FALSE(camera->enabled());
    // The hero runs on about 4 units in the next 20 steps, so a camera still following him would
    // move.
    const Vec3 at = camera->transform().Position();
    w.Steps(20);
    EXPECT_EQ(camera->transform().Position(), at);
    Fire<CameraFreezeTrigger>([](CameraFreezeTrigger& t) { t.freeze = false; });
    EXPECT_TRUE(camera->enabled());
}

TEST_F(WorldTriggers, TheFocusGoesToALandAtOnceOrToTheHeroItself) {
    // Lies 20 units ahead and 6 below the ground the hero runs on, so he doesn't touch it here and
    // only the trigger can make it the recent land.
    Entities::Land* below = w.MakeLand({HeroX() + 20, -6}, 10);
    Fire<CameraFocusLandTrigger>([&](CameraFocusLandTrigger& t) { t.targetLand = below; });
    EXPECT_EQ(w.States().RecentlyStandLand.Get(), below);
    EXPECT_FLOAT_EQ(camera->FocusY(), -6) << "at once";

    Fire<CameraFocusCharacterTrigger>([](CameraFocusCharacterTrigger&) {});
    EXPECT_FALSE(w.States().RecentlyStandLand);
    EXPECT_FALSE(w.States().RecentlyStandRope);
}

TEST_F(WorldTriggers, ObjectsAreShownOrHiddenTheTargetAloneWhenItIsSet) {
    GameObject* one = w.world.CreateObject("One");
    GameObject* a = w.world.CreateObject("A");
    GameObject* b = w.world.CreateObject("B");
    Fire<ObjectActiveTrigger>([&](ObjectActiveTrigger& t) {
        t.target = one;
        t.targets = {a, b};
        t.active = false;
    });
    EXPECT_FALSE(one->activeSelf());
    EXPECT_TRUE(a->activeSelf()) << "the list is ignored while the target is set";
    // Both a and b are still shown after the first trigger, so it is this one, with no target,
    // that hides them.
    Fire<ObjectActiveTrigger>([&](ObjectActiveTrigger& t) {
        t.targets = {a, b};
        t.active = false;
    });
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(WorldTriggers, SpawnedCopiesStandWhereTheirPositionTypeSays) {
    using Type = SpawnObjectTrigger::SpawnPositionType;
    GameObject* tpl = w.world.CreateObject("Template");
    // Far from the hero, the trigger and the marker, and turned by 30, so a copy that takes the
    // wrong base or loses its rotation shows up.
    tpl->transform().SetPosition({-50, 20, 0});
    tpl->transform().SetRotation(30);
    GameObject* marker = w.world.CreateObject("Marker");
    marker->transform().SetPosition({7, 8, 0});
    struct Case {
        Type type;
        bool toCharacter;
    };
    for (const Case c :
         {Case{Type::Character, false}, Case{Type::Self, false}, Case{Type::CharacterX, false},
          Case{Type::CharacterY, false}, Case{Type::Transform, false}, Case{Type::Character, true}}) {
        SCOPED_TRACE(int(c.type));
        SpawnObjectTrigger* trigger = Fire<SpawnObjectTrigger>(
            [&](SpawnObjectTrigger& t) {
                t.spawnObject = tpl;
                t.spawnPositionType = c.type;
                t.targetTransform = marker;
                t.spawnToCharacter = c.toCharacter;
                t.offset = {1, 2};
            },
            -1);  // the trigger's own height differs from the hero's
        const Vec2 heroAt = hero->transform().Position().XY();  // where it fired: nothing moves it after
        const Vec2 self = trigger->transform().Position().XY();
        Vec2 base;
        switch (c.type) {
            case Type::Character:
                base = heroAt;
                break;
            case Type::Self:
                // Self is the template's own place, not the trigger's: (-50, 20) plus the offset
                // (1, 2) gives (-49, 22).
                base = {-50, 20};
                break;
            case Type::CharacterX:
                // The axis not named comes from the trigger: its height of -1 plus the offset's 2
                // puts the copy at y = 1.
                base = {heroAt.x, self.y};
                break;
            case Type::CharacterY:
                base = {self.x, heroAt.y};
                break;
            case Type::Transform:
                base = {7, 8};
                break;
        }
        GameObject* copy = nullptr;
        // The copy carries the template's name, so the template itself is left out by its pointer.
        // A copy given to the hero is no root and is looked for among his children.
        for (GameObject* g : w.world.Roots())
            if (g->Name() == "Template" && g != tpl) copy = g;
        if (c.toCharacter)
            for (size_t i = 0; i < hero->transform().ChildCount(); ++i)
                if (hero->transform().GetChild(i)->gameObject()->Name() == "Template")
                    copy = hero->transform().GetChild(i)->gameObject();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->transform().Position().XY(), base + Vec2(1, 2));
        EXPECT_FLOAT_EQ(copy->transform().Rotation(), 30) << "with the template's own rotation";
        EXPECT_EQ(copy->transform().Parent() == &hero->transform(), c.toCharacter);
        // A copy left behind would be found by name in the next case.
        w.world.Destroy(copy);
    }
}

TEST_F(WorldTriggers, AnimatorsAndClipPlayersAreSwitchedOnAndPlay) {
    GameObject* prop = w.world.CreateObject("Prop");
    auto* animator = prop->AddComponent<Engine::Animator>();
    animator->SetController(HeroTest::HeroController());
    animator->SetEnabled(false);
    GameObject* flag = w.world.CreateObject("Flag");
    auto* player = flag->AddComponent<Engine::Animation>();
    auto wave = std::make_unique<Engine::AnimationClip>();
    // The clip is later asked for as "Wave": the part after the slash is enough.
    wave->SetName("Props/Wave");
    wave->length = 1;
    wave->loop = true;
    std::string error;
    ASSERT_TRUE(wave->Prepare(error)) << error;
    player->playAutomatically = false;
    player->clips.push_back(wave.get());
    player->SetEnabled(false);
    Fire<AnimationTrigger>([&](AnimationTrigger& t) {
        t.target = animator;
        t._target = player;
        t.animation = "Roll";
        t.speed = 2;
    });
    EXPECT_TRUE(animator->enabled());
    EXPECT_FLOAT_EQ(animator->speed, 2);
    EXPECT_TRUE(animator->IsInState("Roll"));
    EXPECT_TRUE(player->enabled());
    EXPECT_FALSE(player->IsPlaying("Wave")) << "\"Roll\" is no clip of the player";

    Fire<AnimationTrigger>([&](AnimationTrigger& t) {
        t._targets = {player};
        t.animation = "Wave";
    });
    EXPECT_TRUE(player->IsPlaying("Wave"));
    // The player holds a plain pointer to wave, a local that dies at the end of the test, while
    // the world belongs to the fixture and lives longer. So the player goes first.
    w.world.Destroy(flag);
    w.Steps(1);
}

TEST_F(WorldTriggers, EnablingReachesItsOwnObjectWhenNoTargetIsSet) {
    auto* t = MakeTrigger<EnableComponentTrigger>(HeroX() + 2);
    auto* animator = t->gameObject()->AddComponent<Engine::Animator>();
    animator->SetController(HeroTest::HeroController());
    animator->SetEnabled(false);
    t->enableAnimator = true;
    EXPECT_EQ(t->Target(), t->gameObject());
    ASSERT_GT(w.StepUntil([&] { return t->Triggered(); }, 100), 0);
    EXPECT_TRUE(animator->enabled());
}

TEST_F(WorldTriggers, TheAttackBallSpawnerStartsAtTheTriggersHeight) {
    GameObject* g = w.world.CreateObject("AttackBallSpawner");
    g->SetActive(false);
    auto* spawner = g->AddComponent<Entities::AttackBallSpawner>();
    Fire<StartSpawnAttackBallTrigger>([](StartSpawnAttackBallTrigger&) {}, -1);
    EXPECT_TRUE(g->activeSelf());
    EXPECT_FLOAT_EQ(spawner->Baseline, -1);
    // This -1 is the spawner's own value, which the test doesn't set; it only happens to equal the
    // trigger's height.
    EXPECT_FLOAT_EQ(spawner->SpawnYRangeMin, -1) << "the range is kept unless asked";
    Fire<StartSpawnAttackBallTrigger>(
        [](StartSpawnAttackBallTrigger& t) {
            t.changeSpawnYRange = true;
            t.spawnYRangeMin = 1;
            t.spawnYRangeMax = 3;
        },
        -2);
    EXPECT_FLOAT_EQ(spawner->Baseline, -2);
    EXPECT_FLOAT_EQ(spawner->SpawnYRangeMin, 1);
    EXPECT_FLOAT_EQ(spawner->SpawnYRangeMax, 3);
}

TEST_F(WorldTriggers, ATransitionStopsTheGameForThreeRealSecondsAndTheWarningHidesItself) {
    GameObject* screen = w.world.CreateObject("Transition");
    auto* transition = screen->AddComponent<UI::Transition>();
    screen->SetActive(false);
    GameObject* sign = w.world.CreateObject("WarningToast");
    sign->AddComponent<UI::WarningToast>()->showTime = 1;
    sign->SetActive(false);
    (void)transition;

    Fire<TransitionTrigger>([](TransitionTrigger& t) { t.text = "第一章"; });
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FLOAT_EQ(w.world.clock().timeScale, 0);
    const float heroX = HeroX();
    // 145 frames are 2.9 s, just short of the three seconds; the 10 after them make 3.1 s. Frame
    // is given real time, so the screen's time runs on though the game's clock is stopped.
    for (int i = 0; i < 145; ++i) w.world.Frame(0.02);
    EXPECT_FLOAT_EQ(w.world.clock().timeScale, 0) << "2 s and one more of real time";
    EXPECT_FLOAT_EQ(HeroX(), heroX) << "the game stands still";
    for (int i = 0; i < 10; ++i) w.world.Frame(0.02);
    EXPECT_FLOAT_EQ(w.world.clock().timeScale, 1);
    EXPECT_FALSE(screen->activeSelf()) << "without a hiding animation it goes at once";

    // Only possible now that the clock runs again: Fire needs a moving hero.
    Fire<WarningTrigger>([](WarningTrigger&) {});
    EXPECT_TRUE(sign->activeSelf());
    w.Steps(55);
    EXPECT_FALSE(sign->activeSelf());
}

TEST_F(WorldTriggers, AnAnimationThatNoNamedAnimatorOrClipPlayerHasIsRefused) {
    GameObject* prop = w.world.CreateObject("Prop");
    auto* animator = prop->AddComponent<Engine::Animator>();
    animator->SetController(HeroTest::HeroController());
    GameObject* flag = w.world.CreateObject("Flag");
    auto* player = flag->AddComponent<Engine::Animation>();
    struct Case {
        bool useAnimator;
        const char* animation;
        int layer;
        const char* field;  // empty when sound
    };
    // A state must exist on the layer asked for: "Cast" is sound on layer 1 and refused on layer
    // 0. "Rol" is refused because part of a name is not enough. The player was given no clips, so
    // "Wave" is refused under the other field.
    for (const Case c : {Case{true, "Roll", 0, ""}, Case{true, "Cast", 1, ""}, Case{true, "", 5, ""},
                         Case{true, "Rol", 0, "target"}, Case{true, "Cast", 0, "target"},
                         Case{true, "Roll", 2, "target"}, Case{false, "Wave", 0, "_target"}}) {
        SCOPED_TRACE(c.animation);
        // Far behind the hero, and the world isn't stepped: CheckData is called directly, so the
        // trigger needn't fire.
        auto* t = MakeTrigger<AnimationTrigger>(-100);
        if (c.useAnimator)
            t->target = animator;
        else
            t->_target = player;
        t->animation = c.animation;
        t->layer = c.layer;
        std::string field, problem;
        // The expected result is true just when no field is expected; field is new for each case,
        // so a name left from an earlier one can't pass.
        EXPECT_EQ(t->CheckData(field, problem), *c.field == 0) << problem;
        EXPECT_EQ(field, c.field);
        w.world.Destroy(t->gameObject());
    }
}
