// Stage values the physics world cannot take: refused on load with a message naming the file, object,
// component and field; and the same values handed over by code never bring the game down.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Data/AssetDatabase.h"
#include "Engine/Physics/PhysicsLimits.h"
#include "Scripts/Stage/StageAsset.h"
#include "tests/Physics/PhysicsTestSupport.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;
using Stage::StageAsset;

namespace {

// Gives each test an asset root of its own in a scratch folder. The folder is a member, so it
// exists before SetUp and outlives TearDown, and the database is emptied while the files are still
// there.
class StagePhysicsLimits : public ::testing::Test {
protected:
    // The clear comes first so that no asset loaded under another root can answer for a name used
    // here.
    void SetUp() override {
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(dir.Path());
    }
    void TearDown() override { AssetDatabase::Clear(); }

    // A stage whose map holds an end point and `land`, a JSON object text; `record` adds record fields.
    std::string Refusal(const std::string& land, const std::string& record = "") {
        // The land text is pasted in after the end point's trailing comma, so it must be a
        // complete object and not empty. Record fields are pasted straight after the map field and
        // must therefore begin with their own comma.
        dir.Write("Templates/Map.json", R"({"object": {"name": "Map", "children": [
            {"name": "End", "position": [40, 0], "components": [{"component": "EndPoint"}]},)" +
                                            land + "]}}");
        dir.Write("Records/Stages/Bad.json",
                  R"({"record": "StageAsset", "id": 0, "name": "坏", "map": "@Map")" + record + "}");
        std::string error;
        // A bad value can be caught at either of two points: Load gives null when reading the data
        // fails, and Validate looks at the loaded stage as a whole. Only a stage that passes both
        // counts as accepted.
        StageAsset* stage = StageAsset::Load("Bad", error);
        if (stage && stage->Validate(error)) return "";
        return error.empty() ? "(refused without a message)" : error;
    }

    TestSupport::TempDir dir;
};

// Builds the JSON of one object named Land. `extra` lands directly after the position value, so it
// starts with a comma, as in `, "rotation": 30`; `components` is the inside of the array, its
// entries already separated by commas.
std::string Land(const std::string& position, const std::string& components, const std::string& extra = "") {
    return R"({"name": "Land", "position": )" + position + extra + R"(, "components": [)" + components + "]}";
}

}  // namespace

TEST_F(StagePhysicsLimits, BadValuesAreRefusedNamingFileObjectComponentAndField) {
    struct Case {
        std::string land, record;
        std::vector<std::string> mentions;
    };
    const std::string box = R"({"component": "BoxCollider2D", "size": [4, 1]})";
    // The two prefixes tell the two checks apart. A value that is bad by itself is reported
    // against the template file it stands in; one that is bad only through the transforms is
    // reported against the stage record that uses the map.
    const std::string mapObject = "Templates/Map.json: object \"Map/Land\"";
    const std::string onStage = "Records/Stages/Bad.json: map \"Map\", object \"Map/Land\"";
    // The sizes differ on purpose: 1e9 fits a float but not the world, while 1e39 is beyond the
    // largest float, about 3.4e38, and would turn infinite when narrowed. In the Far row each
    // position of 9000 is acceptable alone, but parent and child add up to 18000, which only the
    // check of the whole stage can see.
    const Case cases[] = {
        // Field by field, as the data is read.
        {Land("[0, 0]", R"({"component": "BoxCollider2D", "size": [1e9, 1]})"),
         "",
         {mapObject, "component BoxCollider2D", "field \"size\"", "out of range"}},
        {Land("[0, 0]", R"({"component": "BoxCollider2D", "size": [1e39, 1]})"),
         "",
         {mapObject, "component BoxCollider2D", "field \"size\"", "out of range"}},
        {Land("[0, 0]", R"({"component": "BoxCollider2D", "offset": [1e9, 0]})"),
         "",
         {mapObject, "component BoxCollider2D", "field \"offset\"", "outside the world"}},
        {Land("[0, 0]", R"({"component": "BoxCollider2D", "edgeRadius": -1})"),
         "",
         {mapObject, "component BoxCollider2D", "field \"edgeRadius\""}},
        {Land("[0, 0]", R"({"component": "CircleCollider2D", "radius": 0})"),
         "",
         {mapObject, "component CircleCollider2D", "field \"radius\"", "above 0"}},
        {Land("[0, 0]", R"({"component": "CircleCollider2D", "radius": -2})"),
         "",
         {mapObject, "component CircleCollider2D", "field \"radius\"", "above 0"}},
        {Land("[0, 0]", R"({"component": "CircleCollider2D", "radius": 1e30})"),
         "",
         {mapObject, "component CircleCollider2D", "field \"radius\""}},
        {Land("[0, 0]", R"({"component": "EdgeCollider2D", "points": [[0, 0]]})"),
         "",
         {mapObject, "component EdgeCollider2D", "field \"points\"", "at least two points"}},
        {Land("[0, 0]", R"({"component": "EdgeCollider2D", "points": [[0, 0], [1, 0], [3e4, 0]]})"),
         "",
         {mapObject, "component EdgeCollider2D", "field \"points\"", "[2]"}},
        {Land("[0, 0]", R"({"component": "Rigidbody2D", "velocity": [1e7, 0]}, )" + box),
         "",
         {mapObject, "component Rigidbody2D", "field \"velocity\""}},
        {Land("[0, 0]", R"({"component": "Rigidbody2D", "linearDrag": -1}, )" + box),
         "",
         {mapObject, "component Rigidbody2D", "field \"linearDrag\""}},
        {Land("[0, 0]", R"({"component": "Rigidbody2D", "gravityScale": 1e300}, )" + box),
         "",
         {mapObject, "component Rigidbody2D", "field \"gravityScale\"", "out of range"}},
        {Land("[0, 0]", box + R"(, {"component": "BoxCollider2D", "friction": -0.5})"),
         "",
         {mapObject, "component BoxCollider2D", "field \"friction\""}},
        {Land("[1e300, 0]", box), "", {mapObject, "field \"position\"", "out of range"}},
        {Land("[0, 0]", box, R"(, "rotation": 1e300)"), "", {mapObject, "field \"rotation\""}},
        {Land("[0, 0]", box, R"(, "scale": 1e300)"), "", {mapObject, "field \"scale\""}},
        // Where the transforms put the shapes, once the stage is whole.
        {Land("[20000, 0]", box), "", {onStage, "field \"position\"", "outside the world"}},
        {Land("[0, 0]", box, R"(, "scale": [1e5, 1])"),
         "",
         {onStage, "component BoxCollider2D", "field \"size\"", "outside the world"}},
        {R"({"name": "Far", "position": [9000, 0], "children": [)" + Land("[9000, 0]", box) + "]}",
         "",
         {"Records/Stages/Bad.json: map \"Map\", object \"Map/Far/Land\"", "field \"position\""}},
        // The hero's place.
        {Land("[0, 0]", box),
         R"(, "characterSpawnPosition": [1e300, 0])",
         {"Records/Stages/Bad.json", "field \"characterSpawnPosition\"", "out of range"}},
        {Land("[0, 0]", box),
         R"(, "characterSpawnPosition": [0, -1e5])",
         {"Records/Stages/Bad.json", "field \"characterSpawnPosition\"", "outside the world"}},
    };
    for (const Case& c : cases) {
        // Every case writes the same two file names, so the database must forget the previous
        // case's assets before the new text is read.
        AssetDatabase::Clear();
        std::string error = Refusal(c.land, c.record);
        // Stops at the first accepted case, since there would be no message to search. The
        // mentions below are looked up one by one, in no fixed order, so the wording between them
        // may change.
        ASSERT_FALSE(error.empty()) << "accepted: " << c.land << c.record;
        for (const std::string& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << "wanted \"" << m << "\" in: " << error;
    }
    AssetDatabase::Clear();
    // The counterpart to the refusals: limits drawn too tight would fail here. 9000 on both axes
    // passes, and so does a scale of 0 on y, which leaves the box without height.
    EXPECT_EQ(Refusal(Land("[9000, -9000]", box, R"(, "rotation": 30, "scale": [2, 0])")), "")
        << "a land far out but inside the world, and one scaled flat, are fine";
}

// Values from code skip the load checks; the physics layer keeps them to what Box2D takes (its
// assertions would end the test program).
TEST(PhysicsLimitsAtRunTime, WildValuesFromCodeNeverReachBox2D) {
    PhysicsTest::PhysicsWorldFixture f;
    BoxCollider2D* ground = f.Box("Ground", {0, -2}, {30, 1});
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets the
        // object it is to spoil.
        void (*spoil)(GameObject&);
    };
    const Case cases[] = {
        {"far",
         [](GameObject& g) {
             g.transform().SetPosition({1e30f, 0, 0});
         }},
        {"infinite",
         [](GameObject& g) {
             g.transform().SetPosition({INFINITY, -INFINITY, 0});
         }},
        {"nan",
         [](GameObject& g) {
             g.transform().SetPosition({NAN, 0, 0});
         }},
        {"turned", [](GameObject& g) { g.transform().SetRotation(NAN); }},
        {"huge box",
         [](GameObject& g) {
             g.GetComponent<BoxCollider2D>()->SetSize({1e30f, 1});
         }},
        {"infinite box",
         [](GameObject& g) {
             g.GetComponent<BoxCollider2D>()->SetSize({INFINITY, 1});
         }},
        {"far offset",
         [](GameObject& g) {
             g.GetComponent<BoxCollider2D>()->SetOffset({1e9f, 0});
         }},
        {"thin far box",
         [](GameObject& g) {
             // At 30000 neighbouring floats lie 2^-9, about 0.002, apart. Half of 0.011 is 0.0055,
             // less than three such steps, so the corners are rounded heavily and the box may lose
             // its shape, though offset and size are each ordinary numbers.
             auto* b = g.GetComponent<BoxCollider2D>();
             b->SetOffset({3e4f, 3e4f});
             b->SetSize({0.011f, 0.011f});
         }},
        {"huge scale",
         [](GameObject& g) {
             g.transform().SetLocalScale({1e30f, 1e30f, 1});
         }},
        {"nan radius", [](GameObject& g) { g.GetComponent<BoxCollider2D>()->SetEdgeRadius(NAN); }},
        {"speed",
         [](GameObject& g) {
             // Covers the body's own values in one go, mixing infinities and NaN with finite ones
             // such as a drag of -5 and a force of 1e38, which a test for finite numbers alone
             // would let through.
             auto* rb = g.GetComponent<Rigidbody2D>();
             rb->SetVelocity({INFINITY, NAN});
             rb->SetAngularVelocity(-INFINITY);
             rb->SetGravityScale(NAN);
             rb->SetLinearDrag(-5);
             rb->SetMass(INFINITY);
             rb->AddForce({NAN, 1e38f});
             rb->AddImpulse({INFINITY, 0});
         }},
    };
    for (const Case& c : cases) {
        BoxCollider2D* box = f.Box(c.name, {0, 0}, {1, 1});
        // The body is set up with good values before the spoiling, so the bad ones arrive as
        // changes to an object already in use. The rebuild further down covers the other way in.
        f.Body(box->gameObject(), RigidbodyType2D::Dynamic, {0, 0}, 1);
        c.spoil(*box->gameObject());
        f.Steps(5);
        Vec2 p = box->GetComponent<Rigidbody2D>()->Position();
        // The position is read back from the body, so a wild value must have been brought within
        // the world and not merely survived.
        EXPECT_TRUE(PhysicsLimits::InWorld(p)) << c.name << ": " << p.x << ", " << p.y;
        // Made anew from the spoilt state as well.
        box->SetEnabled(false);
        box->SetEnabled(true);
        f.Steps(2);
        // Each case puts its box at the origin, so the spoilt one is removed and the world stepped
        // once before the next is made.
        f.world.Destroy(box->gameObject());
        f.Steps(1);
    }
    // The ground was made 30 wide and left alone by all cases; a width still above 29 shows that
    // the spoilt neighbours did not disturb it.
    EXPECT_TRUE(ground->Bounds().size.x > 29) << "the world still runs";
}
