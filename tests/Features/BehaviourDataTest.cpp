// Behaviour data that names nothing to act on, or lacks the partner a behaviour works through, is refused
// when the stage loads, with a message naming the stage file, the object, the component and the field.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Data/AssetDatabase.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/Stage/StageMapCheck.h"
#include "tests/Support/TestSupport.h"

namespace {

// Swaps the process-wide asset root for a temporary directory holding two animator controllers and
// one template. ErrorOf then writes a small stage around one object under test and returns what
// loading and checking it reports, so a test needs to supply just that object's JSON.
class BadBehaviour : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before SetRoot replaces it. The root is static state, so without TearDown putting
        // it back, later tests in the same process would look for their assets in this fixture's
        // directory.
        _oldRoot = Engine::AssetDatabase::Root();
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetRoot(dir.Path());
        // Walker has the states Idle and Run, and the cases rely on what it lacks: a behaviour
        // playing "ChargeUp" or naming "Sway" has to fail on it, while one that plays "Run"
        // passes.
        dir.Write("Animations/Controllers/Walker.json",
                  R"({"layers": [{"name": "Base", "default": "Idle",
                      "states": [{"name": "Idle"}, {"name": "Run"}]}]})");
        // Still has Idle alone, so a behaviour that needs "Run" finds an animator here but not its
        // state.
        dir.Write("Animations/Controllers/Still.json",
                  R"({"layers": [{"name": "Base", "default": "Idle", "states": [{"name": "Idle"}]}]})");
        dir.Write("Templates/Puff.json", R"({"object": {"name": "Puff"}})");
    }
    void TearDown() override {
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetRoot(_oldRoot);
    }

    // The error of loading and checking a stage whose map holds `piece` beside a land and an end.
    std::string ErrorOf(const std::string& piece) {
        // Every call rewrites the same two files under the same names, so whatever the database
        // holds from the previous piece has to go before the next load.
        Engine::AssetDatabase::Clear();
        // The land and the end point are there so that the piece is what the error is about. The
        // piece is pasted in after a comma as the last child, so it must be exactly one complete
        // JSON object.
        dir.Write("Templates/Broken.json", std::string(R"({"object": {"name": "Broken", "children": [
                     {"name": "Land01", "components": [{"component": "BoxCollider2D", "size": [10, 1]},
                                                       {"component": "Land"}]},
                     {"name": "End", "position": [9, 0], "components": [{"component": "EndPoint"}]},
                     )") + piece + "]}}");
        dir.Write("Records/Stages/Broken.json",
                  R"({"record": "StageAsset", "id": 0, "name": "坏", "map": "@Broken"})");
        std::string error;
        TestSupport::LogCapture log;
        Stage::StageAsset* stage = Stage::StageAsset::Load("Broken", error);
        // Faults can surface at two points: Load returns null with the message in `error`, or the
        // stage loads and the map check refuses it. Callers get the text either way and can't tell
        // which step spoke.
        if (!stage) return error;
        // A passing check returns an empty string whatever `error` holds, so empty means accepted.
        if (Stage::StageMapCheck::Check(*stage, error)) return {};
        return error;
    }

    TestSupport::TempDir dir;

private:
    std::string _oldRoot;
};

// Ready-made component JSON for Piece. Walker names a controller that SetUp writes, so it resolves
// only under this fixture's asset root.
constexpr const char* Body = R"({"component": "Rigidbody2D", "bodyType": "Kinematic"})";
constexpr const char* Box = R"({"component": "BoxCollider2D", "isTrigger": true})";
constexpr const char* Walker = R"({"component": "Animator", "controller": "Walker"})";

// Builds the JSON of one object by joining text, with a comma before each component but the first;
// an empty list gives "components": []. Nothing is escaped, so the name must hold no quotes and
// each component must be a complete JSON object.
std::string Piece(const std::string& name, std::initializer_list<std::string> components) {
    std::string s = "{\"name\": \"" + name + "\", \"components\": [";
    bool first = true;
    for (const std::string& c : components) {
        s += (first ? "" : ", ") + c;
        first = false;
    }
    return s + "]}";
}

TEST_F(BadBehaviour, MissingTargetTemplateClipOrOperationIsALoadErrorNamingFileObjectAndField) {
    // `mentions` are substrings that must all occur in the error. Where a state name is given with
    // its quotes, as in "\"Run\"", a longer word that merely contains it, such as RunAndStop, does
    // not satisfy the test.
    struct Case {
        const char* what;
        std::string piece;
        std::vector<const char*> mentions;
    };
    const Case cases[] = {
        {"a fleer without the state it plays",
         Piece("Fleer", {Body, R"({"component": "Animator", "controller": "Still"})",
                         R"({"component": "EscapeWhenCharacterClose"})"}),
         {"Fleer", "EscapeWhenCharacterClose", "\"Run\""}},
        {"a charger without ChargeUp",
         Piece("Charger", {Walker, R"({"component": "StayAndCharge"})"}),
         {"Charger", "StayAndCharge", "\"ChargeUp\""}},
        {"a turner without a body",
         Piece("Turner", {Walker, R"({"component": "TurnAndChaseAfterCharacterCross"})"}),
         {"Turner", "TurnAndChaseAfterCharacterCross", "Rigidbody2D"}},
        {"a runner without an animator",
         Piece("Runner", {Body, R"({"component": "RunAndStop"})"}),
         {"Runner", "RunAndStop", "Animator"}},
        {"a follower without its box",
         Piece("Follower", {Body, R"({"component": "LockCharacterAfterTrigger"})"}),
         {"Follower", "LockCharacterAfterTrigger", "BoxCollider2D"}},
        {"an animation name that is no state",
         Piece("Bush", {Walker, R"({"component": "RandomizeAnimation", "animationName": "Sway"})"}),
         {"Bush", "RandomizeAnimation", "field \"animationName\"", "\"Sway\""}},
        {"an effect nothing removes",
         Piece("Smoke", {R"({"component": "Animation"})", R"({"component": "DestroyByAnimation"})"}),
         {"Smoke", "DestroyByAnimation", "Event_Destroy"}},
        {"a fade with a sprite list entry that is empty",
         Piece("Stone", {R"({"component": "InvisibleWhenCloseToCharacter", "sprites": [null]})"}),
         {"Stone", "InvisibleWhenCloseToCharacter", "field \"sprites\""}},
        {"a map change without a boss",
         Piece("After", {R"({"component": "ChangeMapAfterKillBoss"})"}),
         {"After", "ChangeMapAfterKillBoss", "field \"boss\""}},
        {"a colour record without a sprite",
         Piece("Lamp",
               {R"({"component": "SpriteColorController", "spriteColors": [{"color": [1, 0, 0, 1]}]})"}),
         {"Lamp", "SpriteColorController", "field \"spriteColors\"", "entry 0"}},
        {"a strip without its layer",
         Piece("Hills", {R"({"component": "GroundRecycle", "length": 16})"}),
         {"Hills", "GroundRecycle", "GroundLayer"}},
        {"a strip of no length",
         Piece("Hills", {R"({"component": "GroundLayer", "moveScale": [0.5, 1]})",
                         R"({"component": "GroundRecycle"})"}),
         {"Hills", "GroundRecycle", "field \"length\""}},
        {"a leaf without its box", Piece("Leaf", {R"({"component": "Leaf"})"}), {"Leaf", "BoxCollider2D"}},
        {"an explosion template that does not exist",
         Piece("Shot", {Body, R"({"component": "DestroyOnCollideEnvironment", "explosion": "@Nowhere"})"}),
         {"Shot", "DestroyOnCollideEnvironment", "explosion", "Nowhere"}},
        {"a touch effect naming a missing object",
         Piece("Leaf", {Box, R"({"component": "Leaf", "touchEffect": "Broken/NoSuchThing"})"}),
         {"Leaf", "touchEffect", "NoSuchThing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error = ErrorOf(c.piece);
        // An empty error means the bad piece was accepted. ASSERT leaves the whole test function,
        // so the cases after it do not run; the EXPECTs below let the loop go on.
        ASSERT_FALSE(error.empty());
        // The template and the stage record are both called Broken.json, so this match does not
        // show which of the two the message names.
        EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
        for (const char* m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << m << " in: " << error;
    }
}

// The counterpart of the cases above: behaviours given the partner, state or field they need must
// load without an error. The last piece shows that a Leaf with interactWithCharacter off needs no
// box.
TEST_F(BadBehaviour, CompleteBehavioursPass) {
    const std::string pieces[] = {
        Piece("Fleer", {Body, Walker, R"({"component": "EscapeWhenCharacterClose"})"}),
        Piece("Runner", {Body, Walker, R"({"component": "RunAndStop"})"}),
        Piece("Follower", {Body, Box, R"({"component": "LockCharacterAfterTrigger"})"}),
        Piece("Bush", {Walker, R"({"component": "RandomizeAnimation", "animationName": "Run"})"}),
        Piece("Hills", {R"({"component": "GroundLayer", "moveScale": [0.5, 1]})",
                        R"({"component": "GroundRecycle", "length": 16})"}),
        Piece("Leaf", {Box, R"({"component": "Leaf", "touchEffect": "@Puff"})"}),
        Piece("Quiet", {R"({"component": "Leaf", "interactWithCharacter": false})"}),
    };
    for (const std::string& p : pieces) EXPECT_EQ(ErrorOf(p), "") << p;
}

}  // namespace
