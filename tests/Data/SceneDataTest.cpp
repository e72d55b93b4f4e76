// Scenes, templates and records built from data, and the messages bad data gives.
#include <gtest/gtest.h>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;
using TestSupport::Marker;
using TestSupport::Probe;

namespace {

// Data may give a flavour by name or by number; the first test uses both "Sour" and 2.
enum class Flavour { Sweet = 0, Sour = 1, Bitter = 2 };
RR_ENUM_NAMES(Flavour, {{"Sweet", 0}, {"Sour", 1}, {"Bitter", 2}});

// A plain struct without an identity of its own: it is written inline in a record's list and held
// by value.
struct Goal {
    RR_STRUCT_TYPE(Goal)
    Flavour flavour = Flavour::Sweet;
    int count = 0;
};
RR_REGISTER_STRUCT(Goal) {
    RR_FIELD(flavour);
    RR_FIELD(count);
}

// Combines the kinds of field a record can hold here: simple values, a list of structs and a
// reference to an object. In data that reference has to be a template, since a record belongs to
// no scene.
class TestStage : public Record {
    RR_TYPE(TestStage)
public:
    int id = -1;
    std::string title;
    std::vector<Goal> goals;
    Ref<GameObject> map;
};
RR_REGISTER(TestStage, Record) {
    RR_FIELD(id);
    RR_FIELD(title);
    RR_FIELD(goals);
    RR_FIELD(map);
}

class StageHolder : public Component {
    RR_TYPE(StageHolder)
public:
    // Written in data as the name of a record. The record is shared and is kept by the asset
    // database, so the holder must not delete it.
    TestStage* stage = nullptr;
    Color tint;
    Vec2 offset;
};
RR_REGISTER(StageHolder, Component) {
    RR_FIELD(stage);
    RR_FIELD(tint);
    RR_FIELD(offset);
}

// Each test gets its own asset folder.
class SceneData : public ::testing::Test {
protected:
    // The asset database and the event log are shared by the whole process, so both are emptied
    // before a test adds to them.
    void SetUp() override {
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(dir.Path());
        world.SetSceneLoader(&AssetDatabase::BuildScene);
        TestSupport::Events().clear();
    }
    void TearDown() override { AssetDatabase::Clear(); }
    void Write(const std::string& rel, const std::string& text) { dir.Write(rel, text); }

    TestSupport::TempDir dir;
    World world;
};

// The paths begin at the template's own root. They have to lead to the copy's Sparkle even when
// the copy is given another name, as with Coin1 below.
const char* CoinTemplate = R"({
  "object": {
    "name": "Coin",
    "components": [{"component": "Probe", "tag": "coin", "other": "Coin/Sparkle", "otherProbe": "Coin/Sparkle"}],
    "children": [{"name": "Sparkle", "position": [0, 0.5], "components": [{"component": "Probe", "tag": "sparkle"}]}]
  }
})";

}  // namespace

// Loads one scene that uses a template, a record and references together, then checks the order of
// waking, the field values and where the references lead.
TEST_F(SceneData, SceneBuildsInFileOrderWithFieldsReferencesAndTemplates) {
    Write("Templates/Coin.json", CoinTemplate);
    Write("Records/Stage1.json", R"({"record": "TestStage", "id": 3, "title": "墓园", "map": "@Coin",
        "goals": [{"flavour": "Sour", "count": 30}, {"flavour": 2, "count": 1}]})");
    // First refers to Second/Child, which stands later in the file and is inactive, so references
    // can be resolved only after all objects are built. Coin1 names a component the template
    // already has: its fields are to be set on that Probe, and no second one is added.
    Write("Scenes/Test.json", R"({"objects": [
      {"name": "First", "components": [{"component": "Probe", "tag": "first", "number": 7, "other": "Second/Child"}]},
      {"name": "Second", "position": [1, 2], "rotation": 30, "scale": [2, 2],
       "components": [{"component": "StageHolder", "stage": "Stage1", "tint": "#ff800080", "offset": [0.5, -1]}],
       "children": [{"name": "Child", "active": false}]},
      {"template": "Coin", "name": "Coin1", "position": [5, 0],
       "components": [{"component": "Probe", "number": 2}]}
    ]})");
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow("Test", error)) << error;
    // Every object exists before the first wakes; then they wake in file order.
    const std::vector<std::string> wake = {"first.Awake",   "first.OnEnable", "coin.Awake",
                                           "coin.OnEnable", "sparkle.Awake",  "sparkle.OnEnable"};
    // Compares the whole list, so an extra event fails too. The parent wakes before its child, and
    // Second adds nothing because it has no Probe.
    EXPECT_EQ(TestSupport::Events(), wake);

    GameObject* first = world.Find("First");
    ASSERT_NE(first, nullptr);
    auto* p = first->GetComponent<Probe>();
    EXPECT_EQ(p->number, 7);
    EXPECT_FLOAT_EQ(p->speed, 1.5f) << "fields not in the file keep their defaults";
    ASSERT_TRUE(p->other);
    EXPECT_EQ(p->other->Path(), "Second/Child");

    auto* holder = world.Find("Second")->GetComponent<StageHolder>();
    ASSERT_NE(holder->stage, nullptr);
    EXPECT_EQ(holder->stage->title, "墓园");
    ASSERT_EQ(holder->stage->goals.size(), 2u);
    EXPECT_EQ(holder->stage->goals[0].flavour, Flavour::Sour);
    EXPECT_EQ(holder->stage->goals[1].flavour, Flavour::Bitter);
    // The colour is read as pairs of hex digits in the order red, green, blue, alpha. In
    // "#ff800080" green and alpha are both 80, which is 128 of 255.
    EXPECT_NEAR(holder->tint.g, 128 / 255.f, 1e-6);
    EXPECT_NEAR(holder->tint.a, 128 / 255.f, 1e-6);
    // The record holds the template itself and not a copy of it, so a stage must be instantiated
    // from it before play.
    EXPECT_EQ(holder->stage->map.Get(), AssetDatabase::LoadTemplate("Coin", error));

    // The template copy: its own reference points inside the copy, and the override applied.
    GameObject* coin = world.Find("Coin1");
    ASSERT_NE(coin, nullptr);
    auto* cp = coin->GetComponent<Probe>();
    // The number comes from the scene and the tag below from the template, so the override changed
    // one field and kept the rest.
    EXPECT_EQ(cp->number, 2);
    EXPECT_EQ(cp->tag, "coin");
    EXPECT_EQ(cp->other.Get(), coin->transform().Find("Sparkle")->gameObject());
    EXPECT_EQ(cp->otherProbe.Get(), coin->transform().Find("Sparkle")->gameObject()->GetComponent<Probe>());
}

// A copy has to treat two kinds of reference differently. One to an object inside the template
// must lead to the matching object of the copy, while one to an object outside must stay as it is.
TEST_F(SceneData, InstantiateDeepCopiesAndRemapsOnlyInternalReferences) {
    Write("Templates/Coin.json", CoinTemplate);
    std::string error;
    GameObject* tmpl = AssetDatabase::LoadTemplate("Coin", error);
    ASSERT_NE(tmpl, nullptr) << error;
    GameObject* outside = world.CreateObject("Outside");

    auto* tp = tmpl->GetComponent<Probe>();
    // Changes the loaded template in memory. A null reference and a call aimed at an outside
    // object are cases the JSON text does not cover.
    tp->otherProbe = nullptr;
    tp->onPing.calls.push_back({outside->Id(), GameObject::StaticType().FindMethod("SetActive"), {}, false});

    // Uses both forms: the first sets position and rotation, the second puts the copy under a
    // parent.
    GameObject* a = world.Instantiate(*tmpl, Vec3{3, 4, 0}, 45);
    GameObject* b = world.Instantiate(*tmpl, &outside->transform());
    auto* pa = a->GetComponent<Probe>();
    auto* pb = b->GetComponent<Probe>();
    EXPECT_EQ(pa->other.Get(), a->transform().GetChild(0)->gameObject());
    EXPECT_EQ(pb->other.Get(), b->transform().GetChild(0)->gameObject());
    // Copying the pointer as it stands would fail here, because it would still lead to the
    // template's Sparkle.
    EXPECT_NE(pa->other.Get(), tp->other.Get()) << "the copy does not point into the template";
    ASSERT_EQ(pa->onPing.calls.size(), 1u);
    // The call stores its target as an object id, so the ids have to be remapped by the same rule
    // as the references.
    EXPECT_EQ(pa->onPing.calls[0].target, outside->Id()) << "references outside the template stay";
    EXPECT_NEAR(a->transform().Position().x, 3, 1e-6);
    EXPECT_NEAR(a->transform().Rotation(), 45, 1e-6);
    EXPECT_EQ(b->transform().Parent(), &outside->transform());
    EXPECT_FALSE(tmpl->activeInHierarchy()) << "templates never wake";
    EXPECT_EQ(tp->tag, "coin");

    // Copies are independent of each other.
    pa->number = 99;
    // The template's own number is still 0, so a 99 here would mean that the two copies share a
    // component.
    EXPECT_EQ(pb->number, 0);
}

// Calls written in data name a target and a method. The component may be left out, as with
// Action_Ping, and SetActive belongs to the object itself.
TEST_F(SceneData, EventsFromDataCallOperationsByName) {
    Write("Scenes/Events.json", R"({"objects": [
      {"name": "Button", "components": [{"component": "Probe", "tag": "b",
        "onPing": [{"target": "Panel", "method": "SetActive", "arg": false},
                   {"target": "Target", "method": "Action_Ping"}],
        "onNumber": [{"target": "Target", "component": "Probe", "method": "SetNumber"},
                     {"target": "Target", "method": "SetNumber", "arg": 5}]}]},
      {"name": "Panel"},
      {"name": "Target", "components": [{"component": "Probe", "tag": "t"}]}
    ]})");
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow("Events", error)) << error;
    auto* b = world.Find("Button")->GetComponent<Probe>();
    auto* t = world.Find("Target")->GetComponent<Probe>();
    int listened = 0;
    // Listeners added in code run beside the calls from data. The returned id is the one way used
    // here to remove a listener again.
    int id = b->onPing.AddListener([&] { ++listened; });
    b->onPing.Invoke();
    // Find passes over inactive objects, so null here means that Panel was switched off, not that
    // it is gone.
    EXPECT_EQ(world.Find("Panel"), nullptr) << "SetActive(false) ran on the panel";
    EXPECT_EQ(t->pings, 1);
    EXPECT_EQ(listened, 1);
    b->onPing.RemoveListener(id);
    b->onPing.Invoke();
    // The second Invoke came after the removal, so the count stays at 1.
    EXPECT_EQ(listened, 1);

    // The first call takes the event's own argument, the second its fixed one, in data order.
    std::vector<int> seen;
    b->onNumber.AddListener([&](int n) { seen.push_back(n * 10); });
    b->onNumber.Invoke(3);
    // Invoke(3) first passes 3 and then the fixed 5 to the same Probe. Ending at 5 proves the
    // order, since the reverse would leave 3.
    EXPECT_EQ(t->lastNumber, 5);
    // The listener gets the event's own argument, 3, and not the fixed one of the call before it.
    EXPECT_EQ(seen, std::vector<int>{30});
}

// Puts one mistake at a time into a scene and checks two things: that the message leads the author
// of the data to the spot, and that a failed load changes nothing in the running world.
TEST_F(SceneData, BadDataGivesOneMessageNamingFileObjectAndField) {
    Write("Templates/Coin.json", CoinTemplate);
    // A loader that simply followed template names would build this one without end.
    Write("Templates/Loop.json", R"({"object": {"name": "Loop", "children": [{"template": "Loop"}]}})");
    // Probe is a component and not a record, so the name is known to the engine but wrong in this
    // place.
    Write("Records/NotAStage.json", R"({"record": "Probe"})");
    struct Case {
        const char* name;
        const char* scene;
        std::vector<std::string> expected;  // every piece must be in the message
    };
    // The pieces leave the rest of the wording free. They pin down what a reader needs: the file,
    // the object path, the component, the field and the value found.
    const std::vector<Case> cases = {
        {"malformed JSON",
         R"({"objects": [ {"name": "A",, } ]})",
         {"Scenes/Bad.json", "line 1", "malformed JSON"}},
        {"unknown type",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"component": "Nope"}]}]}]})",
         {"Scenes/Bad.json", "object \"A/B\"", "component Nope", "unknown component type"}},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"component": "Probe", "nubmer": 1}]}]})",
         {"object \"A\"", "component Probe", "field \"nubmer\"", "no field"}},
        {"wrong value type",
         R"({"objects": [{"name": "A", "components": [{"component": "Probe", "number": "seven"}]}]})",
         {"field \"number\"", "expected an integer", "\"seven\""}},
        {"wrong list element",
         R"({"objects": [{"name": "A", "components": [{"component": "StageHolder", "offset": [1, "x"]}]}]})",
         {"field \"offset\"", "expected a number"}},
        {"dangling reference",
         R"({"objects": [{"name": "A", "components": [{"component": "Probe", "other": "A/Missing"}]}]})",
         {"field \"other\"", "no object at path \"A/Missing\""}},
        {"reference to a component that is not there",
         R"({"objects": [{"name": "A", "components": [{"component": "Probe", "otherProbe": "B"}]}, {"name": "B"}]})",
         {"field \"otherProbe\"", "has no Probe"}},
        {"ambiguous path",
         R"({"objects": [{"name": "A", "components": [{"component": "Probe", "other": "B"}]}, {"name": "B"}, {"name": "B"}]})",
         {"ambiguous"}},
        {"missing template",
         R"({"objects": [{"template": "Nope"}]})",
         {"Scenes/Bad.json", "no template \"Nope\"", "Templates/Nope.json"}},
        {"template that contains itself",
         R"({"objects": [{"template": "Loop"}]})",
         {"Templates/Loop.json", "contains itself"}},
        {"template name leaving the folder",
         R"({"objects": [{"template": "../Scenes/Bad"}]})",
         {"not a valid template name"}},
        {"missing record",
         R"({"objects": [{"name": "A", "components": [{"component": "StageHolder", "stage": "Nope"}]}]})",
         {"field \"stage\"", "no record \"Nope\"", "Records/Nope.json"}},
        {"record of the wrong type",
         R"({"objects": [{"name": "A", "components": [{"component": "StageHolder", "stage": "NotAStage"}]}]})",
         {"field \"stage\"", "Records/NotAStage.json", "unknown record type"}},
        {"unknown key",
         R"({"objects": [{"name": "A", "positon": [1, 2]}]})",
         {"object \"A\"", "unknown key \"positon\""}},
        {"bad call in an event",
         R"({"objects": [{"name": "A", "components": [{"component": "Probe", "onPing": [{"target": "A", "method": "Fly"}]}]}]})",
         {"field \"onPing[0]\"", "no operation \"Fly\""}},
    };
    for (const Case& c : cases) {
        // The same scene file is rewritten in each round without clearing the database, so the
        // loader has to read scenes from disk every time.
        Write("Scenes/Bad.json", c.scene);
        // Stands for the world that was running before the load. A loader that emptied the world
        // first and parsed afterwards would lose it.
        GameObject* before = world.CreateObject("StaysPut");
        std::string error;
        EXPECT_FALSE(world.LoadSceneNow("Bad", error)) << c.name;
        for (const std::string& piece : c.expected)
            EXPECT_NE(error.find(piece), std::string::npos)
                << c.name << ": \"" << piece << "\" not in: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": one message";
        EXPECT_EQ(world.Find("StaysPut"), before) << c.name << ": a bad scene leaves the world as it was";
        EXPECT_EQ(world.Find("A"), nullptr) << c.name << ": nothing of the bad scene is left";
        world.Destroy(before);
        // A frame of no length lets the destruction finish, so the next round starts without an
        // old object called StaysPut.
        world.Frame(0);
    }
}

// Load gives out one shared object for a name, so changing it would change it for everyone who
// holds it. CopyRecord is the way to get one that can be edited.
TEST_F(SceneData, RecordsAreSharedAndCopiedOnDemand) {
    Write("Records/Stage1.json", R"({"record": "TestStage", "id": 1, "goals": [{"count": 2}]})");
    std::string error;
    TestStage* a = AssetDatabase::Load<TestStage>("Stage1", error);
    ASSERT_NE(a, nullptr) << error;
    EXPECT_EQ(AssetDatabase::Load<TestStage>("Stage1", error), a) << "loaded once, shared";
    auto copy = AssetDatabase::CopyRecord(*a);
    copy->goals[0].count = 9;
    // The list was copied too: the 9 in the copy does not reach the shared record.
    EXPECT_EQ(a->goals[0].count, 2);
    EXPECT_EQ(copy->id, 1);
    EXPECT_EQ(copy->Name(), "Stage1");

    // A path without "@" would mean an object in a scene, and a record has no scene to look it up
    // in.
    Write("Records/Bad.json", R"({"record": "TestStage", "map": "Somewhere/Else"})");
    EXPECT_EQ(AssetDatabase::Load<TestStage>("Bad", error), nullptr);
    EXPECT_NE(error.find("templates (\"@Name\") only"), std::string::npos) << error;
}

TEST(AssetNames, StayInsideTheAssetFolder) {
    struct Case {
        const char* name;
        bool ok;
    };
    // Folders, spaces-free punctuation and names outside ASCII are fine. Refused are an empty
    // name, a path from the root, the parts "." and "..", an empty part as in "a//b" or "a/", a
    // backslash and a line break.
    for (const Case& c :
         {Case{"Stage1", true}, Case{"Enemies/Pea-Shooter_2", true}, Case{"关卡/一", true}, Case{"", false},
          Case{"/etc/passwd", false}, Case{"../x", false}, Case{"a/../b", false}, Case{"a//b", false},
          Case{"a/./b", false}, Case{"a\\b", false}, Case{"a/", false}, Case{"a\nb", false}}) {
        EXPECT_EQ(AssetDatabase::IsValidName(c.name), c.ok) << c.name;
    }
}
