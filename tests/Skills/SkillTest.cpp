// The skill records at work: when the casts of one Cast call happen, the cooldown counted from the
// call, casts dropped with their host, and the hero's two skill modules (mana, rage drain, lock time).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/Register.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Text.h"
#include "Scripts/Character/CharacterConstants.h"
#include "Scripts/Character/CharacterInputController.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Character/CharacterWeaponSkillController.h"
#include "Scripts/Skills/SkillBase.h"
#include "Scripts/Skills/UltimateSkillBase.h"
#include "Scripts/Skills/UltimateSkillCaster.h"
#include "Scripts/UI/UltimateSkillPanel.h"
#include "Scripts/UI/WeaponSkillButton.h"
#include "tests/Features/CombatFixture.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;

namespace SkillTest {
namespace {

// A skill whose casts are only written down: the clock at each and the caster.
class CountingSkill : public Skills::SkillBase {
    // Goes with the RR_REGISTER line below; together they let a JSON record name this class, as
    // the SkillData test does.
    RR_TYPE(CountingSkill)
public:
    std::vector<float> times;
    void OnCast(Entities::Creature&) override { times.push_back(Time::GameTime()); }
};

// An ultimate skill that counts its calls.
class CountingUltimate : public Skills::UltimateSkillBase {
    RR_TYPE(CountingUltimate)
public:
    // Counted on the object itself, so a test can tell calls made on the running copy from calls
    // made on the record it was copied from.
    int starts = 0, updates = 0, finishes = 0, recasts = 0;
    bool finished = false;
    void OnStart() override { ++starts; }
    void OnUpdate() override { ++updates; }
    void OnFinish() override {
        ++finishes;
        finished = true;
    }
    // A finished skill takes a recast without doing anything, as a concrete one must.
    void OnRecast() override {
        if (!finished) ++recasts;
    }
};

}  // namespace

// Lives under the hero while an ultimate runs; counts its end where the count outlives it (it removes
// itself once it has ended).
class CountingCaster : public Skills::UltimateSkillCaster {
    RR_TYPE(CountingCaster)
public:
    // Points at a counter owned by the test, which must outlive this component. Null means the end
    // is not counted.
    int* ends = nullptr;
    void OnSkillEnd() override {
        if (ends) ++*ends;
    }
};

// The bodies are empty because these types add no data fields of their own; fields such as
// castEffect and cooldown come from the base named here.
RR_REGISTER(CountingCaster, Skills::UltimateSkillCaster) {}
RR_REGISTER(CountingSkill, Skills::SkillBase) {}
RR_REGISTER(CountingUltimate, Skills::UltimateSkillBase) {}

namespace {

using CombatTest::Camp;

// Calls Cast directly on a plain skill member, with no module and so no copy between. A test sets
// the fields it needs, lets game time pass and reads the clock times the skill wrote down.
class SkillCast : public CombatTest::CombatFixture {
protected:
    CountingSkill skill;
    Entities::Creature* caster = nullptr;
    SkillCast() { caster = MakeCreature("Caster", {0, 0}, Camp::Plant); }
    int Casts() const { return static_cast<int>(skill.times.size()); }
};

TEST_F(SkillCast, CastsComeInTheCallOrFromTheRoutineAfterTheirDelays) {
    struct Case {
        const char* what;
        float castDelay, delay;
        int minExtra, maxExtra;
        int castsInCall;
        float firstAt;  // seconds after the call; 0 for in the call
    };
    // The first cast is due after both delays together, as in 0.3 + 0.2 = 0.5 s. Asking for extra
    // casts moves even the first one out of the call and into a routine, so it comes a step later
    // at 0.02 s. One to two extra casts mean two to three in all.
    const Case cases[] = {
        {"no delay, no extra casts: inside the call", 0, 0, 0, 0, 1, 0},
        {"extra casts: the first at the routine's first resumption", 0, 0, 1, 2, 0, 0.02f},
        {"a delay of its own and the caller's, one cast", 0.3f, 0.2f, 0, 0, 0, 0.5f},
        {"the caller's delay alone", 0, 0.4f, 0, 0, 0, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same skill serves all the cases, so the times of the last one are dropped first.
        skill.times.clear();
        skill.castDelay = c.castDelay;
        skill.minExtraCast = c.minExtra;
        skill.maxExtraCast = c.maxExtra;
        skill.castInterval = 0.2f;
        const float start = Time::GameTime();
        skill.Cast(*caster, c.delay);
        EXPECT_EQ(Casts(), c.castsInCall);
        // Holds for the delayed cases too, where nothing has been cast yet at this point.
        EXPECT_FLOAT_EQ(skill.LastCastTime(), start) << "the cooldown counts from the call";
        // Long enough for the slowest case: three casts end at about 0.02 + 2 * 0.2 = 0.42 s, and
        // the longest delay is 0.5 s. It also lets the routine finish, as one still waiting would
        // disturb the next call.
        Seconds(1.5f);
        ASSERT_GE(Casts(), 1);
        EXPECT_NEAR(skill.times[0] - start, c.firstAt, 1e-3f);
        EXPECT_GE(Casts(), 1 + c.minExtra);
        EXPECT_LE(Casts(), 1 + c.maxExtra);
        for (size_t i = 1; i < skill.times.size(); ++i)
            EXPECT_NEAR(skill.times[i] - skill.times[i - 1], 0.2f, 1e-3f);
    }
}

// The number of extra casts is drawn from min to max, both included.
TEST_F(SkillCast, ExtraCastsCoverTheWholeRange) {
    skill.minExtraCast = 1;
    skill.maxExtraCast = 3;
    skill.castInterval = 0.02f;
    // Indexed by the number of casts in one call. One to three extras give 2 to 4 casts, so slots
    // 0 and 1 must stay empty.
    std::vector<int> seen(5, 0);
    // If the three counts are equally likely, the chance that 60 draws miss one of them is below
    // one in a billion.
    for (int i = 0; i < 60; ++i) {
        skill.times.clear();
        skill.Cast(*caster, 0);
        // Four casts 0.02 s apart are done within about 0.08 s, so no routine is left when the
        // next call is made.
        Seconds(0.2f);
        // Must stop the test, since a larger count would index past the end of the vector below.
        ASSERT_LT(Casts(), 5);
        ++seen[static_cast<size_t>(Casts())];
    }
    EXPECT_EQ(seen[0] + seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
    EXPECT_GT(seen[4], 0);
}

TEST_F(SkillCast, CooldownCountsFromTheCallNotFromTheDelayedCast) {
    skill.cooldown = 1;
    Seconds(0.4f);
    // The last cast time of a fresh skill is 0, so at 0.4 s on the clock there is 1 - 0.4 = 0.6 s
    // left, just as if it had been cast at the start.
    EXPECT_NEAR(skill.CoolingTime(), 0.6f, 1e-3f) << "never cast: cooldown less the clock";
    skill.castDelay = 0.5f;
    skill.Cast(*caster, 0);
    EXPECT_FLOAT_EQ(skill.CoolingTime(), 1);
    Seconds(0.5f);
    EXPECT_EQ(Casts(), 1);
    // The delayed cast has only just happened, yet half the cooldown is gone: 1 - 0.5 = 0.5.
    // Counted from the cast itself it would still be 1.
    EXPECT_NEAR(skill.CoolingTime(), 0.5f, 1e-3f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(skill.CoolingTime(), 0);
    // With a single cast, the duration comes out as the cast delay.
    EXPECT_FLOAT_EQ(skill.Duration(), 0.5f);
}

// The older routine, after its last cast, stops the routine of the newer call.
TEST_F(SkillCast, ACastWhileTheLastStillWaitsIsStoppedByTheOlderRoutine) {
    // The casts are due at 0.5 s and at 0.2 + 0.5 = 0.7 s. At 0.5 s the older routine makes its
    // cast and then stops the routine in place, which by now is the newer one, so the cast at 0.7
    // s never comes.
    skill.castDelay = 0.5f;
    skill.Cast(*caster, 0);
    Seconds(0.2f);
    skill.Cast(*caster, 0);
    Seconds(2);
    EXPECT_EQ(Casts(), 1);
}

// Tries both ways a routine can lose its host: stopped on the living caster, then destroyed along
// with it. Each wait runs past the 0.5 s delay, so one count at the end covers both.
TEST_F(SkillCast, PendingCastsEndWithTheirHost) {
    skill.castDelay = 0.5f;
    skill.Cast(*caster, 0);
    caster->StopAllRoutines();
    Seconds(1);
    skill.Cast(*caster, 0);
    world.Destroy(caster->gameObject());
    Seconds(1);
    EXPECT_EQ(Casts(), 0);
}

// The cast effect appears at the caster's effect point as its child, turned round for a caster
// facing left.
TEST_F(SkillCast, TheCastEffectFollowsTheCasterAndItsFacing) {
    // With no delays set, the casts come inside the calls, so both effects exist without a frame
    // being run.
    GameObject* fx = MakeTemplate("Flash");
    skill.castEffect = fx;
    skill.Cast(*caster, 0);
    // A negative x scale is what facing left means here. Only the second cast is made after the
    // turn.
    caster->transform().SetLocalScale({-1, 1, 1});
    skill.Cast(*caster, 0);
    std::vector<float> angles;
    for (size_t i = 0; i < caster->transform().ChildCount(); ++i) {
        Transform* child = caster->transform().GetChild(i);
        EXPECT_EQ(child->gameObject()->Name(), "Flash");
        angles.push_back(child->LocalEulerAngles().z);
    }
    ASSERT_EQ(angles.size(), 2u);
    // The effect made before the turn keeps its local angle of 0; the flip is applied to the new
    // one only.
    EXPECT_FLOAT_EQ(angles[0], 0);
    // Brings -180 and 180 to the same value, since either is half a turn.
    EXPECT_FLOAT_EQ(std::fmod(angles[1] + 360, 360), 180);
}

// Drives the hero's skill modules through its input module. The counting record is put into the
// ultimate module before the first frame, and one frame then runs so that tests begin with the
// components in a live world.
class HeroSkills : public CombatTest::CombatFixture {
protected:
    Character::ZombieCharacter* hero = nullptr;
    Character::CharacterUltimateSkillController* ultimate = nullptr;
    Character::CharacterInputController* input = nullptr;
    CountingUltimate record;
    HeroSkills() {
        hero = MakeHero({0, 0});
        ultimate = hero->UltimateSkillModule();
        input = hero->InputModule();
        ultimate->skill = &record;
        hero->gameObject()->AddComponent<Character::CharacterStateController>();
        hero->gameObject()->AddComponent<Character::CharacterMovementController>();
        Frames(1);
    }
    // The copy the module is running, or null when none is; it turns null as soon as the skill
    // finishes, even while the module still counts as casting.
    CountingUltimate* Running() const { return static_cast<CountingUltimate*>(ultimate->CastingSkill()); }
};

TEST_F(HeroSkills, TheUltimateStartsAtFullRageOnlyAndWorksOnACopy) {
    // Just below the full 100, to show that nearly full is not enough.
    hero->SetRage(99.9f);
    input->CommandUltimateSkill();
    EXPECT_FALSE(ultimate->IsCasting());
    hero->SetRage(Character::CharacterConstants::MaxRage);
    input->CommandUltimateSkill();
    ASSERT_TRUE(ultimate->IsCasting());
    ASSERT_NE(Running(), nullptr);
    EXPECT_NE(Running(), &record);
    EXPECT_EQ(Running()->starts, 1);
    EXPECT_EQ(record.starts, 0);
    // The same key has two meanings: while a skill runs, the press goes to the running copy and
    // does not start another.
    input->CommandUltimateSkill();
    EXPECT_EQ(Running()->recasts, 1) << "a second press recasts";
    EXPECT_EQ(Running()->starts, 1);
}

// 100 rage at 12.5 a second: about 8 s of running, then 3 s in which no rage is gained and presses
// reach only the finished copy.
TEST_F(HeroSkills, RageDrainsForEightSecondsThenStaysLockedForThree) {
    hero->SetRage(100);
    ultimate->CastUltimateSkill();
    // Kept because Running() gives null after the finish, while the checks below still read this
    // copy's counters.
    CountingUltimate* copy = Running();
    Seconds(7.9f);
    // 12.5 * 7.9 = 98.75, so about 1.25 rage is left and the skill has not finished yet.
    EXPECT_NEAR(hero->Rage(), 100 - 12.5f * 7.9f, 0.05f);
    EXPECT_EQ(copy->finishes, 0);
    hero->AddRageIfPossible(50);
    EXPECT_NEAR(hero->Rage(), 100 - 12.5f * 7.9f, 0.05f) << "no rage while the ultimate runs";
    // Brings the time to 8.04 s, just past the 100 / 12.5 = 8 s at which the rage runs out.
    Seconds(0.14f);
    EXPECT_FLOAT_EQ(hero->Rage(), 0);
    EXPECT_EQ(copy->finishes, 1);
    EXPECT_EQ(Running(), nullptr);
    const int updates = copy->updates;
    // One update a step: 8 s at 0.02 s make 400. The margin allows for a step more or less at
    // either end.
    EXPECT_NEAR(updates, 400, 2);
    EXPECT_TRUE(ultimate->IsCasting());
    input->CommandUltimateSkill();
    EXPECT_EQ(copy->recasts, 0) << "the finished copy takes the press and does nothing";
    // 8.04 + 2.8 = 10.84 s, still inside the lock, which runs from 8 s to 11 s.
    Seconds(2.8f);
    hero->AddRageIfPossible(20);
    EXPECT_FLOAT_EQ(hero->Rage(), 0) << "locked";
    EXPECT_EQ(copy->updates, updates);
    // Now at 11.14 s, past the end of the lock, so rage can be gained again.
    Seconds(0.3f);
    EXPECT_FALSE(ultimate->IsCasting());
    hero->AddRageIfPossible(20);
    EXPECT_FLOAT_EQ(hero->Rage(), 20);
}

TEST_F(HeroSkills, APauseDoesNotDrainRage) {
    hero->SetRage(100);
    ultimate->CastUltimateSkill();
    // Frames still run at a time scale of 0, but game time stands still, and the drain must follow
    // game time.
    world.clock().timeScale = 0;
    Seconds(2);
    EXPECT_FLOAT_EQ(hero->Rage(), 100);
    world.clock().timeScale = 1;
}

// An object of the ultimate under the hero ends itself once, when rage is empty.
TEST_F(HeroSkills, ACasterUnderTheHeroEndsWhenRageIsEmpty) {
    // No ultimate is started here: the caster goes by the hero's rage alone.
    hero->SetRage(40);
    GameObject* go = world.CreateObject("Hand", &hero->transform());
    int ends = 0;
    go->AddComponent<CountingCaster>()->ends = &ends;
    // The Ref turns null when the object is destroyed, which the raw pointer would not show.
    Ref<GameObject> hand(go);
    Frames(3);
    EXPECT_EQ(ends, 0);
    hero->SetRage(0);
    Frames(1);
    EXPECT_EQ(ends, 1);
    Frames(1);
    EXPECT_EQ(ends, 1) << "once";
    EXPECT_EQ(hand.Get(), nullptr);
}

// Mana 35 and a cost of 30 leave 5; the module casts its own copy, so the cooldown is the hero's.
TEST_F(HeroSkills, TheWeaponSkillCostsManaAndCoolsOnTheHerosCopy) {
    auto* weapon = hero->gameObject()->AddComponent<Character::CharacterWeaponSkillController>();
    CountingSkill shared;
    shared.cooldown = 1;
    shared.manaCost = 30;
    weapon->weaponSkill = &shared;
    // The module swaps the shared record for its own copy during this frame, so the record has to
    // be set before it and the copy fetched after it.
    Frames(1);
    ASSERT_NE(weapon->weaponSkill, &shared);
    auto* copy = static_cast<CountingSkill*>(weapon->weaponSkill);
    // Enough mana for the cost of 30, so only the cooldown can refuse this press.
    hero->SetMana(35);
    input->CommandWeaponSkill();
    EXPECT_TRUE(copy->times.empty()) << "a record never cast cools until its cooldown on the clock";
    Seconds(1);
    // Set again so that the sum below does not depend on what the mana did during the wait.
    hero->SetMana(35);
    input->CommandWeaponSkill();
    EXPECT_EQ(copy->times.size(), 1u);
    EXPECT_TRUE(shared.times.empty());
    EXPECT_NEAR(hero->Mana(), 5, 0.05f);
    // Plenty of mana, so this refusal can only come from the cooldown.
    hero->SetMana(50);
    input->CommandWeaponSkill();
    EXPECT_EQ(copy->times.size(), 1u) << "cooling down";
    Seconds(1);
    // One short of the cost with the cooldown over, so this refusal can only come from the mana.
    // The next press shows that exactly 30 is enough.
    hero->SetMana(29);
    input->CommandWeaponSkill();
    EXPECT_EQ(copy->times.size(), 1u) << "not enough mana";
    hero->SetMana(30);
    input->CommandWeaponSkill();
    EXPECT_EQ(copy->times.size(), 2u);
    EXPECT_NEAR(hero->Mana(), 0, 0.05f);
}

// The banner shows the running skill's name and picture; the weapon button's masks follow the cooldown
// and the mana.
TEST_F(HeroSkills, TheBannerAndTheWeaponButtonShowTheSkills) {
    GameObject* banner = world.CreateObject("Banner");
    // Starts hidden, so that the check after the command proves the ultimate opened it.
    banner->SetActive(false);
    auto* panel = banner->AddComponent<UI::UltimateSkillPanel>();
    panel->imageAvatar = world.CreateObject("Avatar", &banner->transform())->AddComponent<UIImage>();
    panel->textName = world.CreateObject("Name", &banner->transform())->AddComponent<UIText>();
    record.name = "暗影鬼手";
    hero->SetRage(100);
    input->CommandUltimateSkill();
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(panel->SkillName(), "暗影鬼手");
    // The panel's event handlers are called by hand here, in the order slow, reset, close. The
    // reset has to come before the rest of the test, which counts seconds of game time.
    panel->Event_SlowTime();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
    panel->Event_ResetTime();
    panel->Event_OnClose();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(banner->activeSelf());

    auto* weapon = hero->gameObject()->AddComponent<Character::CharacterWeaponSkillController>();
    CountingSkill shared;
    shared.cooldown = 2;
    shared.manaCost = 30;
    weapon->weaponSkill = &shared;
    GameObject* go = world.CreateObject("WeaponButton");
    auto* button = go->AddComponent<UI::WeaponSkillButton>();
    auto* cooling = world.CreateObject("Cooling", &go->transform())->AddComponent<UIImage>();
    auto* lacking = world.CreateObject("NoMana", &go->transform())->AddComponent<UIImage>();
    button->coolingMask = cooling;
    button->manaNotEnoughMask = lacking;
    // A record never cast cools until the clock reaches its cooldown of 2 s, so the first press
    // has to wait this long.
    Seconds(2);
    hero->SetMana(40);
    input->CommandWeaponSkill();
    ASSERT_EQ(static_cast<CountingSkill*>(weapon->weaponSkill)->times.size(), 1u);
    Seconds(0.5f);
    // The mask shows the share of the cooldown still to go: (2 - 0.5) / 2 = 0.75.
    EXPECT_NEAR(cooling->FillAmount(), 0.75f, 0.02f);
    EXPECT_TRUE(lacking->enabled()) << "10 mana left of 30";
    // Exactly the cost, so the mask for lacking mana must go away.
    hero->SetMana(30);
    Frames(1);
    EXPECT_FALSE(lacking->enabled());
    Seconds(2);
    EXPECT_FLOAT_EQ(cooling->FillAmount(), 0);
}

// A record naming what is not there is refused with the file and the field.
TEST(SkillData, AMissingTemplateClipOrSoundIsALoadErrorNamingFileAndField) {
    TestSupport::TempDir dir;
    AssetDatabase::Clear();
    AssetDatabase::SetRoot(dir.Path());
    struct Case {
        const char* record;
        const char* field;
        const char* value;
    };
    // A value with a leading @ names a template, one without names an asset such as a sprite or a
    // sound. The cases cover fields of the base records as well as those of single skills.
    const Case cases[] = {
        {"CountingSkill", "castEffect", "@Missing"},   {"CountingSkill", "castSound", "Missing"},
        {"CountingSkill", "icon", "Missing"},          {"ShootSkill", "projectile", "@Missing"},
        {"SummonSkill", "summonObject", "@Missing"},   {"ShadowGhostHand", "handBomb", "@Missing"},
        {"SoulscorchRequiem", "meatball", "@Missing"}, {"ShadowGhostHand", "avatar", "Missing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Each case gets its own file name, such as Skills/Bad_CountingSkill_castEffect, so none
        // can be answered by a record from an earlier case.
        const std::string name = std::string("Skills/Bad_") + c.record + "_" + c.field;
        // Writes for the first case {"record": "CountingSkill", "castEffect": "@Missing"}, so the
        // missing reference is the only thing set besides the type.
        dir.Write("Records/" + name + ".json", std::string(R"({"record": ")") + c.record + R"(", ")" +
                                                   c.field + R"(": ")" + c.value + R"("})");
        std::string error;
        // Loaded as the common base, because the cases mix weapon skills and ultimates. A wrong
        // type can therefore not be the cause of the null.
        EXPECT_EQ(AssetDatabase::Load<Engine::Record>(name, error), nullptr);
        EXPECT_NE(error.find("Records/" + name + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
    // The counterpart to the refusals: a record from the same folder without a missing reference
    // loads, so the folder and the type name are not what failed above.
    dir.Write("Records/Skills/Good.json", R"({"record": "CountingSkill", "cooldown": 2, "manaCost": 10})");
    std::string error;
    auto* good = AssetDatabase::Load<Skills::SkillBase>("Skills/Good", error);
    ASSERT_NE(good, nullptr) << error;
    EXPECT_FLOAT_EQ(good->cooldown, 2);
    EXPECT_EQ(good->manaCost, 10);
    // Drops the record read from the temporary folder before that folder goes out of scope.
    AssetDatabase::Clear();
}

}  // namespace
}  // namespace SkillTest
