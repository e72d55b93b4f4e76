// Stage sources and what they expand to: the committed records and templates are exactly what the stage
// tool makes from Stages/*.stage (so the two never drift), and broken stage data (ground without its
// collider, behaviours without their partners or naming nothing) is refused with a message naming the
// stage file, the object and the field rather than played wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/Stage/StageMapCheck.h"
#include "tests/Support/TestSupport.h"

namespace {

// The build passes in the path of the assets directory, and one step up from it is the directory
// holding Stages/ and tools/. The commands below put this path in single quotes, so a checkout
// path with spaces still reaches the shell as one word.
const std::string Repo = std::string(ROTRUNNER_SOURCE_ASSETS) + "/..";

// A file that cannot be opened gives an empty string and no error. The callers rely on a later
// search failing on that empty text, so a missing file still shows up as a failed expectation.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The expansion is compared by the tool itself through --check, and the test only reads its exit
// status. Zero means the tool ran and found nothing to complain about.
TEST(StageSource, CommittedExpansionMatchesTheStageTool) {
    // Running an empty Python program is the probe: any status but zero means the interpreter
    // could not run, and GTEST_SKIP leaves the test body there. Without the probe a machine
    // lacking python3 would report stale stage data.
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    // The shell expands the globs after the cd, so they resolve from the repository root. The cd
    // happens in the child shell, which leaves this process's own working directory alone, and the
    // && turns a failed cd into a non-zero status too.
    const std::string cmd =
        "cd '" + Repo +
        "' && python3 tools/stages/make_stage.py --check Stages/*.stage Stages/Scratch/*.stage";
    EXPECT_EQ(std::system(cmd.c_str()), 0)
        << "run tools/stages/make_stage.py Stages/*.stage and commit the result";
}

// Every theme the stage tool offers has a look of its own stage under Stages/Scratch, and what that expands
// to loads whole: each ground piece, backdrop layer and decoration sprite is found (a missing picture
// fails the load), its music loop too (rendered by the build), and no two themes share a ground strip.
TEST(StageSource, EveryThemeOfTheToolExpandsToLoadableData) {
    // The skip comes before the asset root is touched, so a skipped run leaves the database
    // settings as they were.
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    TestSupport::TempDir dir;
    // The tool's list of themes goes through a file because std::system hands back only a status,
    // not the output. The loop below expects one theme name on each line.
    const std::string list = dir.File("themes.txt");
    ASSERT_EQ(
        std::system(("python3 '" + Repo + "/tools/stages/make_stage.py' --themes >'" + list + "'").c_str()),
        0);
    std::istringstream themes(ReadFile(list));
    // The asset root is shared by the whole process, so the old one is kept here and put back
    // after the loop. The database is cleared next to both root changes, so that what was loaded
    // under one root is not met under the other.
    const std::string oldRoot = Engine::AssetDatabase::Root();
    Engine::AssetDatabase::Clear();
    Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    // Holds the names of the ground sprites seen so far, copied as strings, so the comparison does
    // not depend on earlier stages staying loaded.
    std::vector<std::string> tops;
    int count = 0;
    for (std::string theme; std::getline(themes, theme);) {
        SCOPED_TRACE(theme);
        ++count;
        std::string name = theme;
        // Turns the first letter into a capital to get the file name from the theme: 'g' is 103,
        // less 97 for 'a' plus 65 for 'A' gives 71, which is 'G'. This holds only for names that
        // begin with a lowercase ASCII letter.
        name[0] = char(name[0] - 'a' + 'A');
        const std::string source = ReadFile(Repo + "/Stages/Scratch/" + name + ".stage");
        // The newlines on both sides make this match a whole line, so a longer theme name with the
        // same beginning does not count. The theme line therefore cannot be the first line of the
        // source. A missing source reads as empty and fails here as well.
        ASSERT_NE(source.find("\ntheme " + theme + "\n"), std::string::npos)
            << "Stages/Scratch/" << name << ".stage shows the theme";
        std::string error;
        TestSupport::LogCapture log;
        Stage::StageAsset* stage = Stage::StageAsset::Load("Scratch/" + name, error);
        // ASSERT rather than EXPECT for each pointer, since the lines after it go through that
        // pointer and would crash the test program on null.
        ASSERT_NE(stage, nullptr) << error;
        ASSERT_NE(stage->bgm, nullptr) << "its music loop";
        EXPECT_GT(stage->bgm->Length(), 59.0f);
        EXPECT_LT(stage->bgm->Length(), 121.0f);
        Engine::GameObject* backdrop = stage->theme.Get();
        ASSERT_NE(backdrop, nullptr);
        EXPECT_GE(backdrop->transform().ChildCount(), 4u) << "a sky, its light and the parallax layers";
        // The path goes by child names, from the map to Land01 and on to its child Top. That one
        // strip stands for the theme's ground in the comparison below, so a scratch stage needs a
        // first land with this name and child.
        Engine::Transform* top = stage->map.Get()->transform().Find("Land01/Top");
        ASSERT_NE(top, nullptr);
        const auto* strip = top->gameObject()->GetComponent<Engine::SpriteRenderer>();
        // Both the renderer and its sprite must be there before the sprite's name is read in the
        // loop below.
        ASSERT_TRUE(strip && strip->sprite);
        // Each strip is compared with those of the themes before it, so every pair is met once:
        // for five themes that is 0 + 1 + 2 + 3 + 4 = 10 comparisons.
        for (const std::string& other : tops)
            EXPECT_NE(strip->sprite->Name(), other) << "a ground of its own";
        tops.push_back(strip->sprite->Name());
    }
    // An empty or shortened list would run the loop fewer times and fail nothing inside it, so the
    // number of passes is checked on its own. Adding a theme to the tool means raising this
    // number.
    EXPECT_EQ(count, 5) << "the five chapters";
    Engine::AssetDatabase::Clear();
    Engine::AssetDatabase::SetRoot(oldRoot);
}

// Each case is a small source with one thing wrong, run through the real command line. A refusal
// has to meet three conditions: a non-zero status, the expected words on the error stream, and no
// Python traceback.
TEST(StageSource, TheToolRefusesABrokenSourceNamingTheLine) {
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    TestSupport::TempDir dir;
    // The text is the whole stage source, and mentions is a piece that must occur somewhere in the
    // message, not the full message. The what label appears only in the trace of a failure.
    struct Case {
        const char* what;
        const char* text;
        const char* mentions;
    };
    // The line numbers expected here count from 1 through the newlines in the text. In
    // "course\nflat 10\nhill 3\nend\n" the hill is on the third line, hence Bad.stage:3. Putting a
    // line in front of a case's fault means raising its number.
    const Case cases[] = {
        {"no end", "course\nflat 10\n", "no 'end'"},
        {"unknown piece", "course\nflat 10\nhill 3\nend\n", "Bad.stage:3: unknown piece of course 'hill'"},
        {"slope without rise", "course\nflat 10\nslope up 5\nend\n",
         "Bad.stage:3: 'slope up' needs 'rise H'"},
        {"orb of no kind", "course\nflat 10\n  orb golden\nend\n", "Bad.stage:3: 'orb' is one of"},
        {"spawn over a gap", "spawn 3\ncourse\nflat 2\ngap 4\nflat 4\nend\n", "over a gap"},
        {"trigger of no kind", "course\nflat 10\n  trigger teleport at 3\nend\n",
         "Bad.stage:3: 'trigger' is one of"},
        {"trigger field it lacks", "course\nflat 10\n  trigger run-speed speed 4\nend\n",
         "Bad.stage:3: 'trigger run-speed' has no field 'speed'"},
        {"trigger naming nothing", "course\nflat 10\n  trigger object-active targets Coin01,Plant09\nend\n",
         "Bad.stage:3: 'targets' names no thing of this stage: 'Coin01'"},
        {"trigger value of the wrong kind", "course\nflat 10\n  trigger camera-freeze freeze yes\nend\n",
         "Bad.stage:3: 'freeze' is true or false"},
        {"trigger template missing",
         "course\nflat 10\n  trigger spawn-object spawnObject Items/Nothing\nend\n",
         "Bad.stage:3: 'spawnObject': no template Assets/Templates/Items/Nothing.json"},
        {"trigger sound missing", "course\nflat 10\n  trigger sound sound NoSuchSound\nend\n",
         "Bad.stage:3: 'sound': no sound Assets/Sounds/NoSuchSound"},
        {"marker with a taken name", "course\nflat 10\n  coins 1\n  marker Coin01 at 3\nend\n",
         "two things are named 'Coin01'"},
        {"prop field of a component it lacks",
         "course\nflat 10\n  prop Bosses/PeaRaider R set Rope.length 3\nend\n",
         "Bad.stage:3: 'set Rope.length': needs COMPONENT.FIELD of a component of Bosses/PeaRaider"},
        {"prop field the template leaves unset",
         "course\nflat 10\n  prop Bosses/StoryPeaRaider R set StoryPeaRaider.phase2.nothing 3\nend\n",
         "Bad.stage:3: 'set StoryPeaRaider.phase2.nothing': the template gives no value to 'nothing'"},
        {"prop list naming nothing",
         "course\nflat 10\n  prop Bosses/StoryPeaRaider R set StoryPeaRaider.phase0.minions Beet9\nend\n",
         "Bad.stage:3: 'StoryPeaRaider.phase0.minions' names no thing of this stage: 'Beet9'"},
        {"prop number given a word",
         "course\nflat 10\n  prop Bosses/StoryPeaRaider R set StoryPeaRaider.phase2.stopX far\nend\n",
         "Bad.stage:3: 'StoryPeaRaider.phase2.stopX' needs a number"},
        {"map change outside a boss stage",
         "course\nflat 10\n  rope 4\n  map-change boss R rope Rope01 land Land01\nend\n",
         "Bad.stage:4: 'map-change' is for boss stages (add 'boss')"},
        {"map change without its rope",
         "boss\ncourse\nflat 10\n  prop Bosses/PeaRaider R\n  map-change boss R land Land01\n",
         "Bad.stage:5: 'map-change' needs 'rope NAME'"},
        {"map change whose boss is no boss",
         "boss\ncourse\nflat 10\n  rope 4\n  map-change boss Rope01 rope Rope01 land Land01\n",
         "Bad.stage:5: 'boss': 'Rope01' is no Boss"},
        {"map change whose land is a rope",
         "boss\ncourse\nflat 10\n  prop Bosses/PeaRaider R\n  rope 4\n  map-change boss R rope Rope01 land "
         "Rope01\n",
         "Bad.stage:6: 'land': 'Rope01' is no Land"},
        {"map change naming nothing",
         "boss\ncourse\nflat 10\n  prop Bosses/PeaRaider R\n  map-change boss R rope Rope07 land Land01\n",
         "Bad.stage:5: 'rope' names no thing of this stage: 'Rope07'"},
        {"map change of a negative delay",
         "boss\ncourse\nflat 10\n  prop Bosses/PeaRaider R\n  rope 4\n"
         "  map-change boss R rope Rope01 land Land01 delay -1\n",
         "Bad.stage:6: 'delay' must be 0 seconds or more"},
        {"map change music missing",
         "boss\ncourse\nflat 10\n  prop Bosses/PeaRaider R\n  rope 4\n"
         "  map-change boss R rope Rope01 land Land01 bgm Music/Nothing\n",
         "Bad.stage:6: 'bgm': no sound"},
        {"map change field it lacks", "boss\ncourse\nflat 10\n  map-change speed 3\n",
         "Bad.stage:4: 'map-change' has no field 'speed'"},
        // Found by fuzzing the tool: these once ended in a Python traceback.
        {"not UTF-8", "name \xff\xfe\ncourse\nflat 10\nend\n", "Bad.stage: not UTF-8 text (byte 5)"},
        {"infinite length", "course\nflat 1e400\nend\n", "Bad.stage:2: the number 1e400 is out of range"},
        {"trigger placed at infinity", "course\nflat 10\n  trigger warning at 1e400\nend\n",
         "Bad.stage:3: the number 1e400 is out of range"},
        {"trigger number of nan", "course\nflat 10\n  trigger run-speed runSpeed nan\nend\n",
         "Bad.stage:3: the number nan is out of range"},
        {"trigger box of infinite width", "course\nflat 10\n  trigger warning box inf 2\nend\n",
         "Bad.stage:3: the number inf is out of range"},
        {"goal of nan", "goal coins nan\ncourse\nflat 10\nend\n",
         "Bad.stage:1: the number nan is out of range"},
        {"huge count", "course\nflat 10\n  coins 1e9 at 2\nend\n",
         "Bad.stage:3: the number 1e9 is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same name is written over in every pass, which is why the expected messages can all
        // begin with Bad.stage.
        dir.Write("Bad.stage", c.text);
        const std::string out = dir.File("out.txt");
        // Only the error stream goes to out.txt, so a message printed to standard output would not
        // be found. The single > empties the file first, so the message of an earlier case cannot
        // satisfy this one.
        const std::string cmd = "python3 '" + Repo + "/tools/stages/make_stage.py' --print none '" +
                                dir.File("Bad.stage") + "' 2>'" + out + "'";
        EXPECT_NE(std::system(cmd.c_str()), 0);
        std::string message = ReadFile(out);
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        // A crash in Python also ends with a non-zero status and writes to the error stream, so
        // the status check alone could not tell it from a proper refusal.
        EXPECT_EQ(message.find("Traceback"), std::string::npos) << message;
    }
}

// Gives each test a scratch asset directory of its own, in which it writes stage records and
// templates and then loads them through the real loader. GoogleTest builds a new fixture object
// for each test, so the files of one test are not shared through this member with the next.
class BadStage : public ::testing::Test {
protected:
    TestSupport::ScratchAssets assets;
    // A reference into the member above, so it has to stay declared after it: members are
    // initialised in the order of their declaration.
    const TestSupport::TempDir& dir = assets.dir;
    // Writes the stage "Broken", whose map holds `piece` beside a land and an end point, and loads it.
    Stage::StageAsset* LoadBroken(const std::string& piece, std::string& error) {
        // Several cases in one test reuse the name "Broken". Clearing the database first makes the
        // load take the files written just below, not the stage of the case before.
        Engine::AssetDatabase::Clear();
        // The piece is pasted in after a trailing comma as the last of the children, so it must be
        // at least one complete JSON object. An empty piece would leave the comma dangling and
        // test the JSON parser instead of the stage rules.
        dir.Write("Templates/Broken.json", std::string(R"({"object": {"name": "Broken", "children": [
                     {"name": "Land01", "components": [{"component": "BoxCollider2D", "size": [10, 1]},
                                                       {"component": "Land"}]},
                     {"name": "End", "position": [9, 0], "components": [{"component": "EndPoint"}]},
                     )") + piece + "]}}");
        dir.Write("Records/Stages/Broken.json",
                  R"({"record": "StageAsset", "id": 0, "name": "坏", "map": "@Broken"})");
        return Stage::StageAsset::Load("Broken", error);
    }
    // Animators for the behaviour cases: one with the runners' states, one with Idle only; a template.
    void WriteBehaviourControllers() {
        // Has Idle and Run but neither ChargeUp nor Sway, and the refusal cases count on those two
        // being absent. Adding either state here would make the matching case pass the check and
        // fail the test.
        dir.Write("Animations/Controllers/Walker.json",
                  R"({"layers": [{"name": "Base", "default": "Idle",
                      "states": [{"name": "Idle"}, {"name": "Run"}]}]})");
        dir.Write("Animations/Controllers/Still.json",
                  R"({"layers": [{"name": "Base", "default": "Idle", "states": [{"name": "Idle"}]}]})");
        dir.Write("Templates/Puff.json", R"({"object": {"name": "Puff"}})");
    }
    // The error of loading and checking that stage; empty when it passes.
    std::string MapError(const std::string& piece) {
        // A refusal can come at two points, while loading or in the map check that follows, and
        // both end up in the same returned string. Callers need not know which of them caught the
        // fault.
        std::string error;
        TestSupport::LogCapture log;
        Stage::StageAsset* stage = LoadBroken(piece, error);
        if (!stage) return error;
        // A pass returns a fresh empty string, so the result does not depend on what the load or
        // the check may have left in error.
        if (Stage::StageMapCheck::Check(*stage, error)) return {};
        return error;
    }
};

TEST_F(BadStage, AMissingTemplateIsALoadErrorNamingTheStageFile) {
    // The record itself is well formed and only its map reference leads nowhere. The message
    // therefore has to name both the record and the template it asked for.
    dir.Write("Records/Stages/Lost.json",
              R"({"record": "StageAsset", "id": 4, "name": "迷路", "map": "@Stages/Nowhere"})");
    TestSupport::LogCapture log;
    std::string error;
    EXPECT_EQ(Stage::StageAsset::Load("Lost", error), nullptr);
    EXPECT_NE(error.find("Records/Stages/Lost.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Nowhere"), std::string::npos) << error;
    // Emptied so that the text left by the load by name cannot satisfy the check on the load by
    // id.
    error.clear();
    EXPECT_EQ(Stage::StageAsset::Load("4", error), nullptr) << "by id too";
    EXPECT_NE(error.find("Nowhere"), std::string::npos) << error;
}

TEST_F(BadStage, GroundWithoutItsColliderIsRefusedNamingTheObject) {
    struct Case {
        const char* what;
        const char* piece;
        const char* mentions;
        const char* missing;
    };
    // The rope case does carry a BoxCollider2D and is still refused, which shows that the kind of
    // collider matters. The coin sits one level down, and its message must give the path
    // Coins/Coin07, not the bare name.
    const Case cases[] = {
        {"land without a box", R"({"name": "Land02", "components": [{"component": "Land"}]})", "Land02",
         "needs a BoxCollider2D"},
        {"board without a box", R"({"name": "Board01", "components": [{"component": "FloatingBoard"}]})",
         "Board01", "needs a BoxCollider2D"},
        {"rope without an edge",
         R"({"name": "Rope01", "components": [{"component": "BoxCollider2D"}, {"component": "Rope"}]})",
         "Rope01", "needs an EdgeCollider2D"},
        {"coin deep in the map without a collider",
         R"({"name": "Coins", "children": [{"name": "Coin07", "components": [{"component": "Coin"}]}]})",
         "Coins/Coin07", "needs a Collider2D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        Stage::StageAsset* stage = LoadBroken(c.piece, error);
        // The map template is refused as it loads, so the stage is too.
        EXPECT_EQ(stage, nullptr);
        // The message has to carry the whole chain: the stage record, the template it uses as map,
        // the object in it and the component that is lacking.
        EXPECT_NE(error.find("Records/Stages/Broken.json"), std::string::npos) << error;
        EXPECT_NE(error.find("Templates/Broken.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find(c.missing), std::string::npos) << error;
    }
}

// These fragments are single JSON components without a comma at either end, since Piece puts the
// commas in. Walker refers to a controller that exists only after WriteBehaviourControllers has
// run.
constexpr const char* Body = R"({"component": "Rigidbody2D", "bodyType": "Kinematic"})";
constexpr const char* Box = R"({"component": "BoxCollider2D", "isTrigger": true})";
constexpr const char* Walker = R"({"component": "Animator", "controller": "Walker"})";

// Joins a name and ready-made component texts into one JSON object: the name "Runner" with two
// components gives {"name": "Runner", "components": [first, second]}. Nothing is escaped, so the
// name must not hold quotes or backslashes.
std::string Piece(const std::string& name, std::initializer_list<std::string> components) {
    std::string s = "{\"name\": \"" + name + "\", \"components\": [";
    bool first = true;
    for (const std::string& c : components) {
        // The separator goes before each component but the first, which keeps a trailing comma out
        // of the list and gives a valid empty list when there are no components.
        s += (first ? "" : ", ") + c;
        first = false;
    }
    return s + "]}";
}

// Behaviours that lack what they work through, or whose fields name nothing, are refused the same way.
TEST_F(BadStage, BehaviourMissingTargetTemplateClipOrOperationIsALoadErrorNamingFileObjectAndField) {
    // Written once before the loop. Each case clears the database and rewrites only the Broken
    // files, so the controllers and the Puff template stay on disk for all of them.
    WriteBehaviourControllers();
    struct Case {
        const char* what;
        // Owns its text because Piece returns a temporary; a plain pointer into it would dangle
        // once the table is built.
        std::string piece;
        std::vector<const char*> mentions;
    };
    // The inner quotes in some of the mentions matter. "Run" with its quotes is matched only by
    // the quoted state name, while the bare word would also be found inside a name such as
    // RunAndStop.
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
        std::string error = MapError(c.piece);
        ASSERT_FALSE(error.empty());
        // Without a directory this fits both the record and the map template, since the refusal
        // may come from the load or from the later check.
        EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
        for (const char* m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << m << " in: " << error;
    }
}

// The other side of the refusals above: once the lacking partner is supplied, the same behaviours
// must pass, so a check that refuses everything would fail here. The Quiet leaf has no box and
// still passes, because it has interactWithCharacter set to false.
TEST_F(BadStage, CompleteBehavioursPass) {
    WriteBehaviourControllers();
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
    // Comparing with the empty string, not just testing for it, makes a failure print the refusal
    // itself.
    for (const std::string& p : pieces) EXPECT_EQ(MapError(p), "") << p;
}

}  // namespace

namespace {

// A behaviour that would silently do nothing (no projectile, no clip calling it, an event nobody answers,
// a mover without a body in the template it copies) refuses the stage, naming the file, the object, the
// component and the field.
TEST_F(BadStage, BehavioursMissingWhatTheyNeedAreRefusedNamingObjectAndField) {
    struct Case {
        const char* what;
        const char* piece;
        std::vector<const char*> mentions;
    };
    // Two components without the brackets around them, so that a Shooter can be appended after a
    // comma.
    const char* const spitter =
        R"({"component": "Animator", "controller": "Spitter"}, {"component": "SpriteRenderer"})";
    // This and the next text are kept in named strings because the table stores bare pointers from
    // c_str(), which stay valid only as long as the strings live.
    const std::string shooterWithout =
        std::string(R"({"name": "Plant03", "components": [)") + spitter + R"(, {"component": "Shooter"}]})";
    const std::string shooterBadPea = std::string(R"({"name": "Plant04", "components": [)") + spitter +
                                      R"(, {"component": "Shooter", "projectile": "@NoBody"}]})";
    const Case cases[] = {
        {"a shooter without projectile", shooterWithout.c_str(), {"Plant03", "Shooter", "\"projectile\""}},
        {"a shooter without animator",
         R"({"name": "Plant05", "components": [{"component": "Shooter", "projectile": "@Pea"}]})",
         {"Plant05", "Shooter", "Animator"}},
        {"a projectile template whose mover has no body",
         shooterBadPea.c_str(),
         {"Plant04", "Shooter", "\"projectile\"", "template \"NoBody\"", "MoveController", "Rigidbody2D"}},
        {"an automatic shooter's projectile without damage",
         R"({"name": "Tower", "components": [{"component": "AutoShoot", "projectile": "@Harmless"}]})",
         {"Tower", "AutoShoot", "\"projectile\"", "CollisionDamage"}},
        {"a searching shooter without area",
         R"({"name": "Tower", "components": [{"component": "AutoShoot", "projectile": "@Pea", "autoFind": true}]})",
         {"Tower", "AutoShoot", "\"autoFind\""}},
        {"a spawner without ball",
         R"({"name": "Spawner", "active": false, "components": [{"component": "AttackBallSpawner"}]})",
         {"Spawner", "AttackBallSpawner", "\"attackBall\""}},
        {"a plank that drops without a collider",
         R"({"name": "Props", "children": [{"name": "Plank", "components": [{"component": "DropOnTouch"}]}]})",
         {"Props/Plank", "DropOnTouch", "collider"}},
        {"a head whose animation never starts the roll",
         R"({"name": "Head", "components": [{"component": "Rigidbody2D"}, {"component": "CircleCollider2D"},
             {"component": "DaveHead"}]})",
         {"Head", "DaveHead", "Event_StartRoll"}},
        {"a clip event no component answers",
         R"({"name": "Mute", "components": [{"component": "Animator", "controller": "Spitter"},
             {"component": "SpriteRenderer"}]})",
         {"Mute", "Animations/Clips/T/Spit.json", "Event_Shoot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::AssetDatabase::Clear();
        // The event lies at 0.2 in a clip of length 0.5 and names a method some component on the
        // object has to answer. The Spitter controller below plays this clip in its Shoot state,
        // so the Mute object, which has an Animator but no Shooter, is refused for it.
        dir.Write("Animations/Clips/T/Spit.json",
                  R"({"length": 0.5, "loop": true, "events": [{"time": 0.2, "method": "Event_Shoot"}]})");
        dir.Write("Animations/Controllers/Spitter.json", R"({"parameters": {"Shoot": false}, "layers": [
                     {"name": "Base", "states": [{"name": "Idle"}, {"name": "Shoot", "clip": "T/Spit"}]}]})");
        // The complete projectile: a body, a mover and damage. The two templates after it each
        // leave something out, NoBody the Rigidbody2D its mover needs and Harmless the
        // CollisionDamage, so cases that use Pea must fail for another reason.
        dir.Write("Templates/Pea.json", R"({"object": {"name": "Pea", "components": [
                     {"component": "Rigidbody2D"}, {"component": "MoveController"},
                     {"component": "CollisionDamage"}]}})");
        dir.Write("Templates/NoBody.json",
                  R"({"object": {"name": "NoBody", "components": [{"component": "MoveController"}]}})");
        dir.Write("Templates/Harmless.json", R"({"object": {"name": "Harmless", "components": [
                     {"component": "Rigidbody2D"}, {"component": "MoveController"}]}})");
        // The frame around the piece is the same as in LoadBroken, with a land and an end point,
        // so that the piece is the part that differs between cases.
        dir.Write("Templates/Broken.json", std::string(R"({"object": {"name": "Broken", "children": [
                     {"name": "Land01", "components": [{"component": "BoxCollider2D", "size": [10, 1]},
                                                       {"component": "Land"}]},
                     {"name": "End", "position": [9, 0], "components": [{"component": "EndPoint"}]},
                     )") + c.piece + "]}}");
        dir.Write("Records/Stages/Broken.json",
                  R"({"record": "StageAsset", "id": 0, "name": "坏", "map": "@Broken"})");
        std::string error;
        Stage::StageAsset* stage = Stage::StageAsset::Load("Broken", error);
        // The order matters: the stage has to exist before its content is loaded, and the content
        // is loaded before it is validated. Either step failing ends the test with its own
        // message, so Validate is not blamed for it.
        ASSERT_NE(stage, nullptr) << error;
        ASSERT_TRUE(stage->LoadContent(error)) << error;
        EXPECT_FALSE(stage->Validate(error));
        EXPECT_NE(error.find("Records/Stages/Broken.json"), std::string::npos) << error;
        for (const char* m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << m << " in: " << error;
    }
}

// A reference to a template that does not exist already stops the load, while a reference left
// unset, as in the shooter case above, gets through loading and is refused by Validate.
TEST_F(BadStage, ABehaviourNamingAMissingTemplateIsALoadError) {
    dir.Write("Templates/Broken.json", R"({"object": {"name": "Broken", "children": [
                 {"name": "Plant01", "components": [{"component": "Shooter", "projectile": "@Nowhere"}]}]}})");
    dir.Write("Records/Stages/Broken.json",
              R"({"record": "StageAsset", "id": 0, "name": "坏", "map": "@Broken"})");
    TestSupport::LogCapture log;
    std::string error;
    EXPECT_EQ(Stage::StageAsset::Load("Broken", error), nullptr);
    // The message must lead from the stage through the object, the component and the field to the
    // name that could not be found. Each missing word is reported separately, together with the
    // full error.
    for (const char* m : {"Broken", "Plant01", "Shooter", "projectile", "Nowhere"})
        EXPECT_NE(error.find(m), std::string::npos) << m << " in: " << error;
}

}  // namespace
