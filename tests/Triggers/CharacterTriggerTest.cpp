// What the character triggers do to the hero that runs into them (and to the bodies and other characters
// they name).
#include <gtest/gtest.h>

#include "Engine/Core/World.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Character/CharacterConstants.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Skills/SoulscorchRequiem.h"
#include "Scripts/Triggers/AbilityLockTrigger.h"
#include "Scripts/Triggers/CharacterActionTrigger.h"
#include "Scripts/Triggers/CharacterAnimationTrigger.h"
#include "Scripts/Triggers/CharacterDieTrigger.h"
#include "Scripts/Triggers/CharacterResourceTrigger.h"
#include "Scripts/Triggers/FlipUpIfDownTrigger.h"
#include "Scripts/Triggers/GravityTrigger.h"
#include "Scripts/Triggers/HideWeaponTrigger.h"
#include "Scripts/Triggers/ObtainWeaponTrigger.h"
#include "Scripts/Triggers/OtherCharacterJumpLeaveTrigger.h"
#include "Scripts/Triggers/RideTrigger.h"
#include "Scripts/Triggers/RunReverseTrigger.h"
#include "Scripts/Triggers/RunSpeedTrigger.h"
#include "Scripts/Triggers/TransformTrigger.h"
#include "Scripts/Triggers/UltimateSkillTrigger.h"
#include "Scripts/Triggers/VelocityTrigger.h"
#include "Scripts/UI/CharacterStatusBar.h"
#include "Scripts/UI/WeaponPanel.h"
#include "tests/Triggers/TriggerFixture.h"

using namespace TriggerTest;
using namespace Triggers;
using Character::CharacterAnimation;
using Engine::Vec2;
using Engine::Vec3;

namespace {

// The hero runs by himself, so a test only has to put triggers in his way. The world and the hero
// last for the whole test, and what one trigger changed is still in force when the next one fires.
struct CharacterTriggers : TriggerFixture {
    // A trigger 2 units ahead of the hero, set up by `setup`, and the hero run into it: the steps stop
    // with the one in which it fired.
    template <class T, class F>
    T* Fire(F setup) {
        // `setup` runs before any step, so the fields are complete by the time the hero arrives.
        // The trigger lies to the right, so this helper suits only a hero running that way.
        T* t = MakeTrigger<T>(HeroX() + 2);
        setup(*t);
        // A step is a fiftieth of a second. At the usual 10 units a second the 2 units take about
        // 10 steps, so 100 is a generous limit.
        EXPECT_GT(w.StepUntil([&] { return t->Triggered(); }, 100), 0);
        return t;
    }
    Character::CharacterInputController& Input() { return w.Input(); }
};

}  // namespace

// The trigger writes all four locks, whatever they were before. With its default fields it frees
// jump and dive and locks both skills.
TEST_F(CharacterTriggers, AbilityLockSetsAllFourLocksAndFalseUnlocks) {
    Fire<AbilityLockTrigger>([](AbilityLockTrigger&) {});
    EXPECT_FALSE(Input().JumpLocked);
    EXPECT_FALSE(Input().DiveLocked);
    EXPECT_TRUE(Input().WeaponSkillLocked) << "the skills are locked by default";
    EXPECT_TRUE(Input().UltimateSkillLocked);
    // Everything is locked first, so that each of the four unlocks is a visible change.
    Input().LockAllAbilities();
    Fire<AbilityLockTrigger>([](AbilityLockTrigger& t) { t.lockWeaponSkill = t.lockUltimateSkill = false; });
    EXPECT_FALSE(Input().JumpLocked);
    EXPECT_FALSE(Input().DiveLocked);
    EXPECT_FALSE(Input().WeaponSkillLocked);
    EXPECT_FALSE(Input().UltimateSkillLocked);
}

TEST_F(CharacterTriggers, ResourcesAreSetClampedOrOnlyToppedUp) {
    struct Case {
        const char* what;
        bool health, mana, rage, ratio;
        float value, minMana;
        float heroHas;  // of the resource changed
        float expected;
    };
    // The numbers rest on maxima of 100 for health and rage and 50 for mana: half the mana is 25,
    // and 80 is cut to 50. A minMana above zero takes over completely: with a share of 0.1 the
    // hero keeps his 40 rather than dropping to 5. Rage takes the value as it stands, so 0.5 with
    // the ratio on is half a point.
    const Case cases[] = {
        {"mana topped up to minMana", false, true, false, false, 0, 30, 10, 30},
        {"minMana never lowers", false, true, false, false, 0, 30, 50, 50},
        {"minMana ignores mana and ratio", false, true, false, true, 0.1f, 30, 40, 40},
        {"mana set", false, true, false, false, 20, 0, 45, 20},
        {"mana as a share", false, true, false, true, 0.5f, 0, 10, 25},
        {"mana clamped", false, true, false, false, 80, 0, 10, 50},
        {"health as a share", true, false, false, true, 0.5f, 0, 100, 50},
        {"health set", true, false, false, false, 30, 0, 100, 30},
        {"health clamped", true, false, false, false, 300, 0, 40, 100},
        {"rage set", false, false, true, false, 60, 0, 0, 60},
        {"rage is never a share", false, false, true, true, 0.5f, 0, 0, 0.5f},
        {"rage clamped", false, false, true, false, 150, 0, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All the cases share one hero, so each begins by setting all three resources; those not
        // under test go back to full health and no mana or rage.
        hero->SetHealth(c.health ? c.heroHas : 100);
        hero->SetMana(c.mana ? c.heroHas : 0);
        hero->SetRage(c.rage ? c.heroHas : 0);
        Fire<CharacterResourceTrigger>([&](CharacterResourceTrigger& t) {
            t.changeHealth = c.health;
            t.changeMana = c.mana;
            t.changeRage = c.rage;
            // All three fields get the value, though one flag is set. A trigger that ignored its
            // flags would also change the health, which is checked below.
            t.health = t.mana = t.rage = c.value;
            t.minMana = c.minMana;
            t.useRatio = c.ratio;
        });
        const float now = c.health ? hero->Health() : c.mana ? hero->Mana() : hero->Rage();
        // Mana regenerates, a unit a second, while the hero runs to the trigger and in the frame of the
        // firing.
        EXPECT_NEAR(now, c.expected, c.mana ? 0.2f : 1e-4f);
        if (!c.health) {
            EXPECT_FLOAT_EQ(hero->Health(), 100) << "health is left alone";
        }
    }
}

TEST_F(CharacterTriggers, ActionsIgnoreTheLocks) {
    Input().LockAllAbilities();
    Fire<CharacterActionTrigger>(
        [](CharacterActionTrigger& t) { t.actionType = CharacterActionTrigger::ActionType::Jump; });
    EXPECT_EQ(w.Move(), CharacterAnimation::Jump);
    // The jump starts at 19 units a second and full gravity takes about 1.1 in each step, so 15
    // allows for a few steps without accepting a weak jump.
    EXPECT_GT(w.Movement().VelocityY(), 15) << "a locked jump still jumps";
}

TEST_F(CharacterTriggers, AnimationRunSpeedDeathAndTheWeapon) {
    Fire<CharacterAnimationTrigger>([](CharacterAnimationTrigger&) {});
    EXPECT_EQ(w.Move(), CharacterAnimation::Roll) << "a roll by default";

    // 14 differs from the usual 10, so a trigger that did nothing would be noticed. The velocity
    // is read with no further step, so it has to follow the new speed at once.
    Fire<RunSpeedTrigger>([](RunSpeedTrigger& t) { t.runSpeed = 14; });
    EXPECT_FLOAT_EQ(w.Movement().RunSpeed(), 14);
    EXPECT_NEAR(w.Movement().VelocityX(), 14, 1e-3);

    Engine::GameObject* weapon = w.world.CreateObject("Weapon", &hero->transform());
    hero->weapon = weapon->AddComponent<Engine::SpriteRenderer>();
    Fire<HideWeaponTrigger>([](HideWeaponTrigger&) {});
    EXPECT_FALSE(hero->ShowWeapon());

    // Death comes last, because each trigger before it needs a hero who runs on.
    Fire<CharacterDieTrigger>([](CharacterDieTrigger&) {});
    EXPECT_FLOAT_EQ(hero->Health(), 0);
}

TEST_F(CharacterTriggers, LowGravityCarriesAJumpHigher) {
    Fire<GravityTrigger>([](GravityTrigger& t) { t.gravityMultiply = 0.5f; });
    EXPECT_FLOAT_EQ(w.Movement().GravityMultiply, 0.5f);
    // This jump relies on the halved gravity staying in force after its own trigger has been
    // passed.
    Fire<CharacterActionTrigger>(
        [](CharacterActionTrigger& t) { t.actionType = CharacterActionTrigger::ActionType::Jump; });
    // Half a second into the jump half the gravity has taken 13.6 of its 19 units a second; at full
    // gravity the hero would be falling at 8 by then.
    w.Steps(25);
    // Speed after a time t is JumpSpeed - multiplier * Gravity * t. The first 0.5 is the
    // multiplier, the last the 25 steps in seconds: 19 - 13.6 leaves 5.4.
    const float expected =
        Character::CharacterConstants::JumpSpeed - 0.5f * Character::CharacterConstants::Gravity * 0.5f;
    EXPECT_NEAR(w.Movement().VelocityY(), expected, 0.3f);
}

TEST_F(CharacterTriggers, RunReverseTurnsTheRunBothWaysAtItsSpeed) {
    // A speed other than the default shows that the reversal keeps the current speed instead of
    // resetting it to 10.
    Fire<RunSpeedTrigger>([](RunSpeedTrigger& t) { t.runSpeed = 14; });
    Fire<RunReverseTrigger>([](RunReverseTrigger&) {});
    EXPECT_TRUE(w.Movement().RunReverse);
    EXPECT_FLOAT_EQ(w.Movement().RunSpeed(), 14) << "the speed is kept";
    EXPECT_NEAR(w.Movement().VelocityX(), -14, 1e-3) << "the turn is at once";
    const float turnedAt = HeroX();
    w.Settle(25);
    // Half a second at 14 units a second is about 7 units, so 5 leaves some slack.
    EXPECT_LT(HeroX(), turnedAt - 5) << "and the hero runs on to the left";

    // The hero now runs to the left, so this trigger is placed on that side by hand; Fire would
    // put it behind him.
    auto* back = MakeTrigger<RunReverseTrigger>(HeroX() - 2);
    back->runReverse = false;
    EXPECT_GT(w.StepUntil([&] { return back->Triggered(); }, 100), 0);
    EXPECT_FALSE(w.Movement().RunReverse);
    EXPECT_NEAR(w.Movement().VelocityX(), 14, 1e-3);
}

TEST_F(CharacterTriggers, ObtainingTheWeaponStopsTheGameOnItsPanelUntilContinue) {
    Engine::GameObject* panel = w.world.CreateObject("WeaponPanel");
    panel->AddComponent<UI::WeaponPanel>();
    // The panel, the weapon and the skill lock all begin in the opposite state, so each check
    // below sees a change made by the trigger.
    panel->SetActive(false);
    Engine::GameObject* weapon = w.world.CreateObject("Weapon", &hero->transform());
    hero->weapon = weapon->AddComponent<Engine::SpriteRenderer>();
    hero->SetShowWeapon(false);
    Input().WeaponSkillLocked = true;
    Fire<ObtainWeaponTrigger>([](ObtainWeaponTrigger&) {});
    EXPECT_TRUE(panel->activeSelf());
    // The margin covers about one step of mana regeneration, 0.02 at a unit a second.
    EXPECT_NEAR(hero->Mana(), 29, 0.03f);
    EXPECT_FALSE(Input().WeaponSkillLocked);
    EXPECT_TRUE(hero->ShowWeapon());
    EXPECT_FLOAT_EQ(w.world.clock().timeScale, 0);
    // The button's handler is called directly, since game time stands still at this point.
    panel->GetComponent<UI::WeaponPanel>()->OnClick_Continue();
    EXPECT_FLOAT_EQ(w.world.clock().timeScale, 1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(CharacterTriggers, ObtainingTheWeaponWithoutAPanelDoesNotStopTheGameForGood) {
    Fire<ObtainWeaponTrigger>([](ObtainWeaponTrigger&) {});
    EXPECT_NEAR(hero->Mana(), 29, 0.03f);
    // The panel's Continue is what starts time again, so without a panel the trigger must not stop
    // it.
    EXPECT_FLOAT_EQ(w.world.clock().timeScale, 1) << "nothing could set the time going again";
}

TEST_F(CharacterTriggers, FlipUpOnlyFromUnderARope) {
    Fire<FlipUpIfDownTrigger>([](FlipUpIfDownTrigger&) {});
    EXPECT_EQ(w.Move(), CharacterAnimation::Run) << "a hero on the ground is left alone";

    // The hanging pose is set by hand instead of running the hero along a rope. The flag is
    // cleared too, so that the trigger has to be what sets it.
    w.Anim().SetAnimation(CharacterAnimation::FlipDown);
    w.States().NotFlipDownOnDropToRope = false;
    Fire<FlipUpIfDownTrigger>([](FlipUpIfDownTrigger&) {});
    EXPECT_EQ(w.Move(), CharacterAnimation::FlipUp);
    EXPECT_TRUE(w.States().NotFlipDownOnDropToRope);
}

TEST_F(CharacterTriggers, OtherCharactersLeapOffLightAndFastAndAreGoneASecondLater) {
    // The second character gets ground of its own at height 40, well away from the runner's path.
    w.MakeLand({-200, 40}, 600);
    Character::ZombieCharacter* other = w.MakeHero({0, 40});
    // Two characters exist now, so the world's helper is pointed explicitly at the one who runs
    // into the trigger.
    w.hero = hero;
    w.Settle(2);
    auto* t = MakeTrigger<OtherCharacterJumpLeaveTrigger>(HeroX() + 2);
    t->otherCharacters.push_back(other);
    // The reference turns false once the character is destroyed, which a plain pointer could not
    // tell.
    Engine::Ref<Character::ZombieCharacter> gone = other;
    ASSERT_GT(w.StepUntil([&] { return t->Triggered(); }), 0);
    auto* movement = other->MovementModule();
    EXPECT_FLOAT_EQ(movement->GravityMultiply, 0.25f);
    EXPECT_FLOAT_EQ(movement->RunSpeed(), 15);
    EXPECT_FLOAT_EQ(hero->MovementModule()->GravityMultiply, 1) << "the hero that entered is not touched";
    EXPECT_FLOAT_EQ(hero->MovementModule()->RunSpeed(), 10);
    // Half a second into the leap a quarter of the gravity has taken 6.8 of its 19 units a second; the
    // hero's own jump would be falling by then.
    w.Steps(25);
    // The same formula as for the low jump, with a quarter of the gravity: 19 - 6.8 leaves 12.2.
    const float expected =
        Character::CharacterConstants::JumpSpeed - 0.25f * Character::CharacterConstants::Gravity * 0.5f;
    EXPECT_NEAR(other->MovementModule()->VelocityY(), expected, 0.3f);
    // 25 and 20 steps make 0.9 s, and the 10 after them 1.1 s, so the two checks enclose the one
    // second after which the character goes.
    w.Steps(20);
    EXPECT_TRUE(gone) << "still there 0.9 s after the firing";
    w.Steps(10);
    EXPECT_FALSE(gone);
}

TEST_F(CharacterTriggers, ARideCarriesTheHeroLockedAndKinematicUntilItIsGetOff) {
    Engine::GameObject* mount = w.world.CreateObject("Mount");
    mount->transform().SetPosition({30, 2, 0});
    Engine::GameObject* seat = w.world.CreateObject("Seat", &mount->transform());
    seat->transform().SetLocalPosition({0, 1, 0});
    Fire<RideTrigger>([&](RideTrigger& t) { t.ridePoint = seat; });
    EXPECT_EQ(hero->transform().Parent(), &seat->transform());
    // A zero local position puts the hero exactly on the seat, wherever he was when the trigger
    // fired.
    EXPECT_EQ(hero->transform().LocalPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(w.Move(), CharacterAnimation::Ride);
    EXPECT_FALSE(w.Movement().enabled());
    EXPECT_FLOAT_EQ(w.Movement().RunSpeed(), 0);
    EXPECT_TRUE(hero->LockHealth());
    auto* body = hero->GetComponent<Engine::Rigidbody2D>();
    EXPECT_TRUE(body->IsKinematic());
    // During these steps neither gravity nor the run may move him: the mount at (30, 2) plus the
    // seat's offset of 1 must still give (30, 3).
    w.Steps(20);
    EXPECT_EQ(hero->transform().Position(), Vec3(30, 3, 0)) << "the hero sits on the seat";
    mount->transform().SetPosition({40, 2, 0});
    w.Steps(1);
    EXPECT_EQ(hero->transform().Position(), Vec3(40, 3, 0)) << "and goes where the mount goes";

    // The mount carries the kinematic hero into the dismounting trigger.
    auto* off = MakeTrigger<RideTrigger>(45);
    off->ride = false;
    // The hero's own movement is off, so Fire cannot be used. The mount is moved one unit a step
    // from 41, which takes it past the trigger at 45 well before the limit of 10 steps.
    for (int i = 0; i < 10 && !off->Triggered(); ++i) {
        mount->transform().SetPosition({41.f + i, 0, 0});
        w.Steps(1);
    }
    ASSERT_TRUE(off->Triggered());
    EXPECT_EQ(hero->transform().Parent(), nullptr);
    EXPECT_TRUE(w.Movement().enabled());
    // The ride had set the run speed to 0, so getting off has to restore it along with the
    // movement, the health lock and the body.
    EXPECT_FLOAT_EQ(w.Movement().RunSpeed(), 10);
    EXPECT_FALSE(hero->LockHealth());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_EQ(w.Move(), CharacterAnimation::Balance);
}

TEST_F(CharacterTriggers, ATimedMoveArrivesInItsTimeAndRemovesItself) {
    Engine::GameObject* box = w.world.CreateObject("Box");
    box->transform().SetPosition({100, 5, 0});
    // Held as a reference because the trigger destroys itself on arrival, and a plain pointer
    // could not be asked afterwards.
    Engine::Ref<TransformTrigger> trigger = Fire<TransformTrigger>([&](TransformTrigger& t) {
        t.target = box;
        t.duration = 2;
        t.transformPosition = true;
        t.position = {104, 5, 0};
    });
    // 50 steps are one second, half of the duration, so the box should be halfway between 100 and
    // 104. The 55 steps below bring the total to 2.1 s, just past the end.
    w.Steps(50);
    EXPECT_NEAR(box->transform().Position().x, 102, 0.25f) << "2 units a second";
    EXPECT_TRUE(trigger);
    w.Steps(55);
    EXPECT_NEAR(box->transform().Position().x, 104, 1e-3);
    EXPECT_FALSE(trigger) << "the trigger removes itself at the goal";
    // The trigger removes itself, not the box, because destroying the target was not asked for.
    EXPECT_TRUE(box->activeSelf());
}

TEST_F(CharacterTriggers, ATimedTransformDestroysItsTargetWhenTheTimeIsUpAnImmediateOneNever) {
    struct Case {
        float duration;
        bool destroyed;
    };
    for (const Case c : {Case{2, true}, Case{0, false}}) {
        SCOPED_TRACE(c.duration);
        Engine::GameObject* box = w.world.CreateObject("Box");
        // The box stands far ahead of the hero, out of his way while he runs to the trigger.
        box->transform().SetPosition({HeroX() + 50, 5, 0});
        Engine::Ref<Engine::GameObject> target = box;
        Fire<TransformTrigger>([&](TransformTrigger& t) {
            t.target = box;
            t.duration = c.duration;
            t.transformScale = true;  // a scale never "arrives": the trigger goes on
            t.scale = {3, 3, 1};
            t.destroyTargetAfterTransform = true;
        });
        if (c.duration == 0) {
            EXPECT_EQ(box->transform().LocalScale(), Vec3(3, 3, 1)) << "at once";
        }
        // 95 steps are 1.9 s and the next 10 make 2.1 s, so the target must outlive the first
        // check and be gone by the second. With a duration of 0 it has to survive both, although
        // the destroy option is set.
        w.Steps(95);
        EXPECT_TRUE(target);
        w.Steps(10);
        EXPECT_EQ(!target, c.destroyed);
    }
}

TEST_F(CharacterTriggers, TheHeroCanBeTheTransformsTarget) {
    Fire<TransformTrigger>([](TransformTrigger& t) {
        t.targetIsCharacter = true;
        t.transformPosition = true;
        t.position = {50, 10, 0};
    });
    // Checked without another step, since the hero would run on from the new place.
    EXPECT_EQ(hero->transform().Position(), Vec3(50, 10, 0));
}

TEST_F(CharacterTriggers, VelocityReachesTheNamedBodiesButNotTheTriggersOwn) {
    // Makes a body far from the hero and free of gravity, so that only the trigger can change its
    // velocity.
    auto body = [&](const char* name, Engine::Transform* parent) {
        Engine::GameObject* g = w.world.CreateObject(name, parent);
        g->transform().SetPosition({HeroX() + 200, 50, 0});
        auto* b = g->AddComponent<Engine::Rigidbody2D>();
        b->SetGravityScale(0);
        return b;
    };
    Engine::Rigidbody2D* one = body("One", nullptr);
    Engine::Rigidbody2D* listed = body("Listed", nullptr);
    Engine::GameObject* container = w.world.CreateObject("Container");
    Engine::Rigidbody2D* inside = body("Inside", &container->transform());
    Engine::Rigidbody2D* hidden = body("Hidden", &container->transform());
    hidden->gameObject()->SetActive(false);
    VelocityTrigger* t = MakeTrigger<VelocityTrigger>(HeroX() + 2);
    // The trigger joins the container it acts on, which makes its own body a descendant. Without
    // an exception for itself it would send itself flying along with the others.
    t->gameObject()->transform().SetParent(&container->transform());
    t->target = one;
    t->targets.push_back(listed);
    t->targetContainer = container;
    t->velocity = {3, 4};
    ASSERT_GT(w.StepUntil([&] { return t->Triggered(); }), 0);
    EXPECT_EQ(one->Velocity(), Vec2(3, 4));
    EXPECT_EQ(listed->Velocity(), Vec2(3, 4));
    EXPECT_EQ(inside->Velocity(), Vec2(3, 4));
    EXPECT_EQ(hidden->Velocity(), Vec2(0, 0)) << "inactive descendants are left alone";
    EXPECT_EQ(t->GetComponent<Engine::Rigidbody2D>()->Velocity(), Vec2(0, 0)) << "the trigger's own body";
    EXPECT_NEAR(w.Movement().VelocityX(), 10, 1e-3) << "the hero is not among them";
}

// The hero is handed another ultimate: the rage bar shows its pictures at once, and the next cast is it.
TEST_F(CharacterTriggers, UltimateSkillHandsTheHeroAnotherUltimate) {
    // The bar exists before the trigger fires, because the checks expect its pictures to change
    // with no further step.
    auto* bar = w.world.CreateObject("StatusBar")->AddComponent<UI::CharacterStatusBar>();
    Skills::SoulscorchRequiem other;  // without templates: starting it makes nothing
    Engine::Sprite ico, fury;
    other.ico = &ico;
    other.furyIco = &fury;
    Fire<UltimateSkillTrigger>([&](UltimateSkillTrigger& t) { t.skill = &other; });
    Character::CharacterUltimateSkillController* ultimate = hero->UltimateSkillModule();
    ASSERT_NE(ultimate, nullptr);
    EXPECT_EQ(ultimate->skill, &other);
    EXPECT_EQ(bar->SkillIco(), &ico);
    EXPECT_EQ(bar->SkillIcoFury(), &fury);
    ultimate->CastUltimateSkill();
    Skills::UltimateSkillBase* running = ultimate->CastingSkill();
    // The cast shows that the copy keeps the full type of the record and is not cut down to the
    // base class.
    EXPECT_NE(dynamic_cast<Skills::SoulscorchRequiem*>(running), nullptr);
    EXPECT_NE(running, &other) << "a cast runs a copy of the record";
}
