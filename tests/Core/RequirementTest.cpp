// Declared sibling components: data missing one is refused on load; an object put together in code without
// one is reported when it wakes and the needy component stays asleep.
#include <gtest/gtest.h>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "tests/Support/TestSupport.h"

namespace {

class Partner : public Engine::Component {
    RR_TYPE(Partner)
};

class Needy : public Engine::Component {
    RR_TYPE(Needy)
public:
    bool awake = false;
    void Awake() override { awake = true; }
};

// Inherits the need.
class NeedyChild final : public Needy {
    RR_TYPE(NeedyChild)
};

RR_REGISTER(Partner, Engine::Component) {}
RR_REGISTER(Needy, Engine::Component) {
    RR_REQUIRES(Partner);
}
RR_REGISTER(NeedyChild, Needy) {}

class Requirements : public ::testing::Test {
protected:
    TestSupport::ScratchAssets assets;
    const TestSupport::TempDir& dir = assets.dir;
};

TEST_F(Requirements, DataMissingASiblingIsRefusedNamingObjectAndClass) {
    struct Case {
        const char* what;
        const char* object;
        const char* mentions;
    };
    const Case cases[] = {
        {"on the root", R"({"name": "Lonely", "components": [{"component": "Needy"}]})",
         "object \"Lonely\", component Needy: needs a Partner on the same object"},
        {"deep down, inherited",
         R"({"name": "Root", "children": [{"name": "Arm", "children": [{"name": "Hand",
             "components": [{"component": "NeedyChild"}]}]}]})",
         "object \"Root/Arm/Hand\", component NeedyChild: needs a Partner on the same object"},
        {"partner on the parent only",
         R"({"name": "Root", "components": [{"component": "Partner"}],
             "children": [{"name": "Hand", "components": [{"component": "Needy"}]}]})",
         "object \"Root/Hand\", component Needy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::AssetDatabase::Clear();
        dir.Write("Templates/T.json", std::string(R"({"object": )") + c.object + "}");
        std::string error;
        EXPECT_EQ(Engine::AssetDatabase::LoadTemplate("T", error), nullptr);
        EXPECT_NE(error.find(std::string("Templates/T.json: ") + c.mentions), std::string::npos) << error;

        // A scene naming the template is refused too, with the template's message.
        dir.Write("Scenes/S.json", R"({"objects": [{"template": "T"}]})");
        std::vector<Engine::GameObject*> roots;
        error.clear();
        EXPECT_FALSE(Engine::AssetDatabase::BuildScene("S", roots, error));
        EXPECT_NE(error.find("Scenes/S.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }

    // In whatever order the components come, and also when the scene adds the partner to a copy.
    dir.Write(
        "Templates/Ok.json",
        R"({"object": {"name": "Ok", "components": [{"component": "Needy"}, {"component": "Partner"}]}})");
    dir.Write("Scenes/Fixed.json", R"({"objects": [{"name": "F", "components": [{"component": "Needy"},
        {"component": "Partner"}]}, {"template": "Ok"}]})");
    std::vector<Engine::GameObject*> roots;
    std::string error;
    ASSERT_TRUE(Engine::AssetDatabase::BuildScene("Fixed", roots, error)) << error;
    for (Engine::GameObject* r : roots) Engine::World::DestroyDetached(r);
}

TEST_F(Requirements, AnObjectMadeInCodeIsReportedWhenItWakesAndTheComponentSleeps) {
    Engine::World w;
    TestSupport::LogCapture log;
    Engine::GameObject* solo = w.CreateObject("Solo");
    auto* needy = solo->AddComponent<NeedyChild>();
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_NE(log.messages[0].find("object \"Solo\", component NeedyChild: needs a Partner"),
              std::string::npos)
        << log.messages[0];
    EXPECT_FALSE(needy->awake);
    EXPECT_FALSE(needy->enabled());

    // Given its partner, it wakes with the object; enabling it is the caller's call.
    solo->AddComponent<Partner>();
    solo->SetActive(false);
    solo->SetActive(true);
    EXPECT_TRUE(needy->awake);
    needy->SetEnabled(true);
    EXPECT_TRUE(needy->IsActiveAndEnabled());

    // A detached tree wakes whole: the partner may come after the needy component.
    auto* g = new Engine::GameObject("Pair");
    auto* second = g->AddComponent<Needy>();
    g->AddComponent<Partner>();
    w.AddRoot(g);
    EXPECT_TRUE(second->awake);
    EXPECT_TRUE(second->IsActiveAndEnabled());
    EXPECT_EQ(log.messages.size(), 1u) << log.All();
}

}  // namespace
