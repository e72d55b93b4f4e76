// The hero's shipped weapons at work: each record loads with its art and sound, casts from the key, takes
// its mana and hurts a plant ahead; finding a weapon gives the hero its own copy, which the weapon panel
// and the weapon button show.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Data/AssetDatabase.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Text.h"
#include "Scripts/Character/CharacterWeaponSkillController.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Skills/ShootSkill.h"
#include "Scripts/Skills/SummonSkill.h"
#include "Scripts/Triggers/ObtainWeaponTrigger.h"
#include "Scripts/UI/WeaponPanel.h"
#include "tests/Triggers/TriggerFixture.h"

namespace {

// Tests the shipped weapons on a hero in a stepped world. The root is switched before the base
// SetUp, so whatever that loads comes from the shipped assets, and TearDown puts the old root
// back. Tests fetch shared records with Record, reach the hero's weapon module through Weapon and
// place targets with Plant.
struct HeroWeapons : TriggerTest::TriggerFixture {
    void SetUp() override {
        savedRoot = Engine::AssetDatabase::Root();
        Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
        TriggerFixture::SetUp();
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT, so a test that stops halfway still leaves the
        // time scale at 1.
        Engine::Time::SetTimeScale(1);
        Engine::AssetDatabase::SetRoot(savedRoot);
    }
    // A failed load marks the test as failed but still returns null, since ASSERT cannot be used
    // in a function that returns a value. Callers that go on to use the record need an ASSERT of
    // their own.
    template <class T = Skills::SkillBase>
    T* Record(const std::string& name) {
        std::string error;
        T* r = Engine::AssetDatabase::Load<T>(name, error);
        EXPECT_NE(r, nullptr) << error;
        return r;
    }
    Character::CharacterWeaponSkillController& Weapon() { return *hero->WeaponSkillModule(); }
    // The shipped pea shooter standing on the ground at x.
    Engine::Ref<Entities::Creature> Plant(float x) {
        std::string error;
        Engine::GameObject* tpl = Engine::AssetDatabase::LoadTemplate("Plants/PeaShooter", error);
        EXPECT_NE(tpl, nullptr) << error;
        // EXPECT does not stop the function, so this return keeps the null template from being
        // dereferenced. The caller sees an empty Ref.
        if (!tpl) return {};
        return w.world.Instantiate(*tpl, Engine::Vec3(x, 0, 0), 0)->GetComponent<Entities::Creature>();
    }
    // Looks at direct children only, not deeper in the tree.
    bool HasChildNamed(const char* name) const {
        for (size_t i = 0; i < hero->transform().ChildCount(); ++i)
            if (hero->transform().GetChild(i)->gameObject()->Name() == name) return true;
        return false;
    }
    std::string savedRoot;
};

}  // namespace

TEST_F(HeroWeapons, TheHeroCarriesTheThrownBones) {
    Skills::SkillBase* shared = Record("Skills/BoneToss");
    ASSERT_NE(Weapon().weaponSkill, nullptr);
    EXPECT_NE(Weapon().weaponSkill, shared) << "the hero casts its own copy";
    // The copy is a separate record but points at the same sprite as the shared one.
    EXPECT_EQ(Weapon().weaponSkill->icon, shared->icon);
    EXPECT_EQ(Weapon().weaponSkill->name, "飞骨");
}

// Each weapon from the key: its cast effect at the hand, its mana paid, and a plant ahead hurt.
TEST_F(HeroWeapons, EachShippedWeaponCastsFromTheKeyPaysItsManaAndHurtsAPlantAhead) {
    struct Case {
        const char* record;
        const char* effect;  // the cast effect's object, under the hero
    };
    // Both weapons are tried in one world with one hero, so each round must clear up after itself.
    for (const Case& c : {Case{"Skills/BoneToss", "BoneThrow"}, Case{"Skills/BoneSpikes", "SpikeSlam"}}) {
        SCOPED_TRACE(c.record);
        Skills::SkillBase* record = Record(c.record);
        ASSERT_NE(record, nullptr);
        EXPECT_NE(record->icon, nullptr);
        EXPECT_NE(record->castSound, nullptr);
        EXPECT_FALSE(record->name.empty());
        EXPECT_FALSE(record->description.empty());
        EXPECT_EQ(record->castAnimation, "Cast");
        Weapon().SetWeaponSkill(record);
        // A record never cast still cools until the clock passes its cooldown. The division is
        // truncated, so one step is added: 1 s at 0.02 s a step gives 50 + 1 = 51.
        w.Steps(static_cast<int>(record->cooldown / w.StepLength()) + 1);
        hero->SetMana(hero->maxMana);
        // A fresh plant 7 units ahead for each weapon, so the damage of one round cannot count in
        // the next.
        Engine::Ref<Entities::Creature> plant = Plant(HeroX() + 7);
        ASSERT_TRUE(plant);
        w.Steps(2);
        const float health = plant->Health();
        hero->InputModule()->CommandWeaponSkill();
        // No step runs between filling the mana and this check except the two above, and the full
        // amount minus the cost must be left at once: the cast pays inside the command.
        EXPECT_FLOAT_EQ(hero->Mana(), hero->maxMana - static_cast<float>(record->manaCost));
        EXPECT_TRUE(HasChildNamed(c.effect));
        // A plant killed outright leaves the Ref empty, so that is tested before its health is
        // read and counts as a hit.
        EXPECT_GT(w.StepUntil([&] { return !plant || plant->Health() < health; }, 60), 0)
            << "no hit within 1.2 s";
        // A surviving plant would otherwise still stand there in the next round.
        if (plant) w.world.Destroy(plant->gameObject());
        w.Steps(60);
    }
}

// Finding a weapon: the hero's own copy of the trigger's record, shown by the panel; the key casts it.
TEST_F(HeroWeapons, ObtainingAWeaponGivesTheHeroItsCopyAndThePanelShowsIt) {
    // The name matters: the paths looked up below start at this object.
    Engine::GameObject* canvas = w.world.CreateObject("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    std::string error;
    Engine::GameObject* panels = Engine::AssetDatabase::LoadTemplate("UI/GamingPanels", error);
    ASSERT_NE(panels, nullptr) << error;
    w.world.Instantiate(*panels, &canvas->transform());
    w.Steps(1);
    auto* spikes = Record<Skills::SummonSkill>("Skills/BoneSpikes");
    ASSERT_NE(spikes, nullptr);
    // Placed 2 units ahead and expected to fire within 100 steps, with no key pressed.
    auto* trigger = MakeTrigger<Triggers::ObtainWeaponTrigger>(HeroX() + 2);
    trigger->weaponSkill = spikes;
    ASSERT_GT(w.StepUntil([&] { return trigger->Triggered(); }, 100), 0);

    // Gives null unless the held weapon is a SummonSkill, so it checks the swap and the type
    // together.
    auto* own = dynamic_cast<Skills::SummonSkill*>(Weapon().weaponSkill);
    ASSERT_NE(own, nullptr) << "the hero holds the spikes now";
    EXPECT_NE(own, spikes) << "a copy, so that its cooldown is the hero's";
    // Copying the record does not copy the template it summons; both refer to the same object.
    EXPECT_EQ(own->summonObject.Get(), spikes->summonObject.Get());
    Engine::GameObject* box = w.world.Find("Canvas/Panels/WeaponPanel/Box");
    ASSERT_NE(box, nullptr) << "the panel is open";
    EXPECT_EQ(w.world.Find("Canvas/Panels/WeaponPanel/Box/IconPlate/Icon")
                  ->GetComponent<Engine::UIImage>()
                  ->GetSprite(),
              spikes->icon);
    EXPECT_EQ(w.world.Find("Canvas/Panels/WeaponPanel/Box/Name")->GetComponent<Engine::UIText>()->Text(),
              "地骨刺");
    EXPECT_EQ(
        w.world.Find("Canvas/Panels/WeaponPanel/Box/Description")->GetComponent<Engine::UIText>()->Text(),
        spikes->description);

    // The handler is called directly in place of a click on the button. The copy has never been
    // cast, so its cooldown must then pass on the clock.
    UI::WeaponPanel::Instance()->OnClick_Continue();
    w.Steps(static_cast<int>(own->cooldown / w.StepLength()) + 1);
    const float mana = hero->Mana();
    // A precondition: with too little mana the cast would be refused and the checks below would
    // fail for another reason.
    ASSERT_GE(mana, static_cast<float>(own->manaCost));
    hero->InputModule()->CommandWeaponSkill();
    EXPECT_FLOAT_EQ(hero->Mana(), mana - static_cast<float>(own->manaCost));
    // LastCastTime holds the clock at the cast and stays 0 for a record not yet cast, so these two
    // checks tell which of the records was used.
    EXPECT_GT(own->LastCastTime(), 0);
    EXPECT_EQ(spikes->LastCastTime(), 0) << "the shared record is not cast";

    // A trigger naming no weapon leaves the hero the one it has.
    auto* plain = MakeTrigger<Triggers::ObtainWeaponTrigger>(HeroX() + 2);
    ASSERT_GT(w.StepUntil([&] { return plain->Triggered(); }, 100), 0);
    // The same pointer, not merely the same kind of weapon: the hero was not handed a fresh copy
    // either.
    EXPECT_EQ(Weapon().weaponSkill, own);
}
