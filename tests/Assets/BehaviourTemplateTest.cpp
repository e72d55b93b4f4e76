// The templates of the moving plants, props, decoration and backdrop strips as the game loads them: each
// loads with its art and passes the behaviour data check, and every effect the hero, coins and orbs leave
// behind removes itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Scripts/Character/CharacterEffectController.h"
#include "Scripts/Entities/Coin.h"
#include "Scripts/Entities/PropOrb.h"
#include "Scripts/Features/BehaviourDataCheck.h"

namespace {

// Runs against the real source assets, with a world that is given the animation system alone. The
// asset database is static state shared with other tests, so its root is borrowed here and handed
// back in TearDown.
class BehaviourTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be read before SetRoot replaces it, or TearDown would have nothing to restore.
        _root = Engine::AssetDatabase::Root();
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
        world = std::make_unique<Engine::World>();
        animation = std::make_unique<Engine::AnimationSystem>(*world);
        // The world gets a plain pointer while the fixture keeps ownership, so the system has to
        // be removed again before it is destroyed.
        world->AddSystem(animation.get());
    }
    void TearDown() override {
        // The order matters: detach the system, destroy the world with its objects, then the
        // system, and clear the assets last. Left to the members' destructors, the system would go
        // before the world, since members are destroyed in reverse order.
        world->RemoveSystem(animation.get());
        world.reset();
        animation.reset();
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetRoot(_root);
    }

    // Returns null after recording a failure, because a gtest ASSERT cannot be used in a function
    // that returns a value. Callers must check the result.
    Engine::GameObject* Template(const std::string& name) {
        std::string error;
        Engine::GameObject* t = Engine::AssetDatabase::LoadTemplate(name, error);
        EXPECT_NE(t, nullptr) << name << ": " << error;
        return t;
    }
    // Live copies of the world named `name`.
    int Count(const std::string& name) const {
        int n = 0;
        // Adds the truth value of the whole condition, 0 or 1 per root. Objects already marked for
        // destruction are left out though still listed, and children are not searched.
        for (const Engine::GameObject* r : world->Roots()) n += !r->IsDestroying() && r->Name() == name;
        return n;
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame count, so a quotient just under a whole number
        // loses no frame: 0.1 gives 5 frames and 0.5 gives 25.
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) world->Frame(0.02);
    }

    std::unique_ptr<Engine::World> world;
    std::unique_ptr<Engine::AnimationSystem> animation;

private:
    std::string _root;
};

// Looks at the folder itself, not at subfolders, and returns names in the form LoadTemplate takes,
// such as "Effects/LeafFluff". A missing folder throws and so fails the test.
std::vector<std::string> TemplatesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::filesystem::path base = std::filesystem::path(ROTRUNNER_SOURCE_ASSETS) / "Templates";
    for (const auto& e : std::filesystem::directory_iterator(base / folder))
        if (e.path().extension() == ".json") names.push_back(folder + "/" + e.path().stem().string());
    // Directory order is unspecified; sorting keeps the order of checks the same on each machine.
    std::sort(names.begin(), names.end());
    return names;
}

// Checks the object first, then its children depth first. The label stays the template's name all
// the way down, and a failed check does not stop the walk.
void CheckTree(const Engine::GameObject& g, const std::string& where) {
    std::string problem;
    EXPECT_TRUE(Features::BehaviourDataCheck::Check(g, problem))
        << where << "/" << g.Name() << ": " << problem;
    for (size_t i = 0; i < g.transform().ChildCount(); ++i)
        CheckTree(*g.transform().GetChild(i)->gameObject(), where);
}

}  // namespace

TEST_F(BehaviourTemplates, EveryTemplateLoadsAndPassesTheBehaviourCheck) {
    size_t count = 0;
    for (const char* folder : {"Chasers", "Props", "Decor", "Backdrops", "Effects"})
        for (const std::string& name : TemplatesIn(folder)) {
            SCOPED_TRACE(name);
            // A template that failed to load was already reported by Template, so it is skipped
            // and not counted.
            if (Engine::GameObject* t = Template(name)) {
                CheckTree(*t, name);
                ++count;
            }
        }
    // A floor on the count, so folders that turn out empty cannot let the test pass without
    // checking anything.
    EXPECT_GE(count, 15u);
}

// The hero's dust, the coins' and orbs' sparkle and the leaves' fluff: a copy of each is gone shortly
// after its animation ends, so a long run never gathers them.
TEST_F(BehaviourTemplates, LeftBehindEffectsRemoveThemselves) {
    std::vector<const Engine::GameObject*> effects;
    Engine::GameObject* hero = Template("Characters/Zombie");
    ASSERT_NE(hero, nullptr);
    auto* fx = hero->GetComponent<Character::CharacterEffectController>();
    ASSERT_NE(fx, nullptr);
    for (const auto* r : {&fx->runDust, &fx->runDustFlipped, &fx->downRunDust, &fx->downRunDustFlipped,
                          &fx->slideDust, &fx->slideDustFlipped}) {
        ASSERT_TRUE(r->Get() != nullptr) << "every dust of the hero is set";
        effects.push_back(r->Get());
    }
    Engine::GameObject* coin = Template("Items/Coin");
    ASSERT_NE(coin, nullptr);
    // A null effect may enter the list here; the assertion at the top of the final loop catches
    // it.
    effects.push_back(coin->GetComponent<Entities::Coin>()->collectEffect.Get());
    for (const char* orb : {"Items/ShieldOrb", "Items/SuperRunOrb"}) {
        Engine::GameObject* o = Template(orb);
        ASSERT_NE(o, nullptr);
        effects.push_back(o->GetComponent<Entities::PropOrb>()->pickUpEffect.Get());
    }
    effects.push_back(Template("Effects/LeafFluff"));
    for (const Engine::GameObject* e : effects) {
        ASSERT_NE(e, nullptr);
        SCOPED_TRACE(e->Name());
        world->Instantiate(*e, Engine::Vec3{0, 0, 0}, 0);
        // Still there after 5 frames (0.1 s) and gone after 25 more (0.6 s in total). The first
        // count proves the copy existed, so the zero means removal. Ending at zero also keeps
        // effects that share a name from being counted together.
        Seconds(0.1f);
        EXPECT_EQ(Count(e->Name()), 1);
        Seconds(0.5f);
        EXPECT_EQ(Count(e->Name()), 0);
    }
}
