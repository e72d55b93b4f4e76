// Loading clips and controllers: bad data names the file and the field, and loads nothing.
#include "AnimationFixture.h"

using namespace AnimTest;

namespace {

// One row of a table-driven test. A row gives the faulty JSON and two fragments that have to turn
// up in the error: where the fault lies and why it was refused. Asking for both keeps a row from
// passing when the loader refuses the file for some other reason.
struct BadFile {
    const char* what;
    const char* text;
    const char* field;   // must appear in the message
    const char* reason;  // and so must this
};

}  // namespace

// Writes each faulty clip as the same asset, "Bad", and expects the load to return null with a
// message that names the file, the place and the reason.
TEST_F(AnimationTest, MalformedClipNamesFileAndField) {
    // Places are written as paths with indices counted from zero. In the row "key after the end"
    // the clip is 1 s long and the second key lies at 2 s, so the message must point to
    // curves[0].keys[1]. The two rows about floats use numbers a double holds but a float does
    // not: 1e300, and 1e39, which is just past the largest float of about 3.4e38.
    const BadFile cases[] = {
        {"broken JSON", R"({"length": 1,)", "line 1", "malformed JSON"},
        {"no length", R"({"loop": true})", "field \"length\"", "needs a \"length\""},
        {"unknown top key", R"({"length": 1, "curve": []})", "Bad.json", "unknown key \"curve\""},
        {"unknown property",
         R"({"length": 1, "curves": [{"property": "localPosition.q", "keys": [[0, 0]]}]})",
         "field \"curves[0].property\"", "unknown property"},
        {"unknown component", R"({"length": 1, "curves": [{"property": "Nope.x", "keys": [[0, 0]]}]})",
         "field \"curves[0].property\"", "\"Nope\" is not a component type"},
        {"unknown field", R"({"length": 1, "curves": [{"property": "Receiver.size", "keys": [[0, 0]]}]})",
         "field \"curves[0].property\"", "no field \"size\""},
        {"channel a colour does not have",
         R"({"length": 1, "curves": [{"property": "Receiver.tint.w", "keys": [[0, 0]]}]})",
         "field \"curves[0].property\"", "no channel \"w\""},
        {"channel of a field that has none",
         R"({"length": 1, "curves": [{"property": "Receiver.amount.x", "keys": [[0, 0]]}]})",
         "field \"curves[0].property\"", "no field \"amount.x\""},
        {"field of a kind curves cannot animate",
         R"({"length": 1, "curves": [{"property": "Receiver.label", "keys": [[0, 0]]}]})",
         "curves[0].property", "curves animate numbers"},
        {"key after the end",
         R"({"length": 1, "curves": [{"property": "active", "keys": [[0, true], [2, false]]}]})",
         "field \"curves[0].keys[1]\"", "outside the clip"},
        {"keys out of order",
         R"({"length": 1, "curves": [{"property": "active", "keys": [[0.5, true], [0.2, false]]}]})",
         "field \"curves[0].keys[1]\"", "in order of time"},
        {"wrong value", R"({"length": 1, "curves": [{"property": "Receiver.tint", "keys": [[0, "red"]]}]})",
         "field \"curves[0].keys[0]\"", "colour"},
        {"unknown asset",
         R"({"length": 1, "curves": [{"property": "Receiver.picture", "keys": [[0, "NoSuchPicture"]]}]})",
         "field \"curves[0].keys[0]\"", "NoSuchPicture"},
        {"unknown operation", R"({"length": 1, "events": [{"time": 0.5, "method": "Event_Nobody"}]})",
         "field \"events[0].method\"", "no component type has an operation \"Event_Nobody\""},
        {"event after the end", R"({"length": 1, "events": [{"time": 1.5, "method": "Event_A"}]})",
         "field \"events[0].time\"", "outside the clip"},
        {"object argument", R"({"length": 1, "events": [{"time": 0, "method": "Event_A", "arg": [1]}]})",
         "field \"events[0].arg\"", "boolean, a number or a text"},
        {"length beyond a float", R"({"length": 1e300})", "field \"length\"", "out of range"},
        {"argument beyond a float",
         R"({"length": 1, "events": [{"time": 0, "method": "Event_A", "arg": 1e39}]})",
         "field \"events[0].arg\"", "out of range"},
    };
    for (const BadFile& c : cases) {
        // The trace adds the row's description to a failure below, since the rows share the same
        // assertions.
        SCOPED_TRACE(c.what);
        // The rows share one asset name, so the database is emptied first; nothing kept from the
        // row before may answer this load.
        Engine::AssetDatabase::Clear();
        Clip("Bad", c.text);
        // A new string for each row, so that text left by an earlier refusal cannot satisfy the
        // searches below.
        std::string error;
        // The checks are EXPECT and not ASSERT, so one bad row does not keep the later rows from
        // running.
        EXPECT_EQ(Engine::AssetDatabase::Load<Engine::AnimationClip>("Bad", error), nullptr);
        EXPECT_NE(error.find("Animations/Clips/Bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Does the same for controllers, whose faults may also lie in names that point elsewhere: to a
// state, a parameter or a clip file.
TEST_F(AnimationTest, MalformedControllerNamesFileAndField) {
    // Written once, before the loop. Clearing the database drops what was loaded but the file
    // stays in the scratch folder, so rows that name "Run" find a sound clip and fail on their own
    // fault.
    Clip("Run", R"({"length": 1, "loop": true})");
    // The rows also mark out what a controller may hold: parameters are booleans, a state's speed
    // is 0 or more and fits a float, a transition's duration can only be 0, and a transition with
    // neither "onEnd" nor "when" is refused.
    const BadFile cases[] = {
        {"no layers", R"({"parameters": {}})", "field \"layers\"", "list of layers"},
        {"unknown clip", R"({"layers": [{"states": [{"name": "Run", "clip": "Runn"}]}]})",
         "field \"layers[0].states[0].clip\"", "no AnimationClip \"Runn\""},
        {"clip file at fault", R"({"layers": [{"states": [{"name": "Run", "clip": "Broken"}]}]})",
         "Animations/Clips/Broken.json", "unknown key"},
        {"unknown default",
         R"({"layers": [{"default": "Jump", "states": [{"name": "Run", "clip": "Run"}]}]})",
         "field \"layers[0].default\"", "no state \"Jump\""},
        {"duplicate state", R"({"layers": [{"states": [{"name": "Run"}, {"name": "Run"}]}]})",
         "field \"layers[0].states[1]\"", "two states"},
        {"unknown target state", R"({"layers": [{"states": [{"name": "Run"}],
            "transitions": [{"from": "Run", "to": "Fly", "onEnd": true}]}]})",
         "field \"layers[0].transitions[0].to\"", "no state \"Fly\""},
        {"unknown source state", R"({"layers": [{"states": [{"name": "Run"}],
            "transitions": [{"from": "Walk", "to": "Run", "onEnd": true}]}]})",
         "field \"layers[0].transitions[0].from\"", "no state \"Walk\""},
        {"unknown parameter",
         R"({"parameters": {"Hide": false}, "layers": [{"states": [{"name": "Run"}, {"name": "Out"}],
            "transitions": [{"from": "Run", "to": "Out", "when": {"Hid": true}}]}]})",
         "field \"layers[0].transitions[0].when.Hid\"", "no parameter"},
        {"crossfade", R"({"layers": [{"states": [{"name": "Run"}, {"name": "Out"}],
            "transitions": [{"from": "Run", "to": "Out", "onEnd": true, "duration": 0.25}]}]})",
         "field \"layers[0].transitions[0].duration\"", "only be 0"},
        {"transition that never fires", R"({"layers": [{"states": [{"name": "Run"}, {"name": "Out"}],
            "transitions": [{"from": "Run", "to": "Out"}]}]})",
         "field \"layers[0].transitions[0]\"", "needs \"onEnd\""},
        {"parameter not a boolean",
         R"({"parameters": {"Speed": 1}, "layers": [{"states": [{"name": "Run"}]}]})",
         "field \"parameters.Speed\"", "booleans"},
        {"negative speed", R"({"layers": [{"states": [{"name": "Run", "speed": -1}]}]})",
         "field \"layers[0].states[0].speed\"", "0 or more"},
        {"speed beyond a float", R"({"layers": [{"states": [{"name": "Run", "speed": 1e300}]}]})",
         "field \"layers[0].states[0].speed\"", "out of range"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::AssetDatabase::Clear();
        // The misspelt key is deliberate. The row "clip file at fault" refers to this clip, so its
        // controller is well formed and the fault comes from the file it points to.
        Clip("Broken", R"({"length": 1, "lenght": 2})");
        Controller("Bad", c.text);
        std::string error;
        EXPECT_EQ(Engine::AssetDatabase::Load<Engine::AnimatorController>("Bad", error), nullptr);
        // This holds for the broken clip too: there the message must contain the controller's path
        // here and the clip's path in the next check, so a reader can follow the fault from one
        // file to the other.
        EXPECT_NE(error.find("Animations/Controllers/Bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Takes a controller the whole way from a name in scene JSON to playback, then copies the object
// and checks that the two animators share the controller but not their playback time.
TEST_F(AnimationTest, ControllerFieldInSceneDataLoadsByName) {
    Clip("Run", R"({"length": 1, "loop": true, "events": [{"time": 0, "method": "Event_A"}]})");
    Controller(
        "Hero",
        R"({"parameters": {"OnDownSlope": false}, "layers": [{"states": [{"name": "Run", "clip": "Run"}]}]})");
    Write("Scenes/Stage.json", R"({"objects": [{"name": "Hero", "components": [
        {"component": "Receiver"},
        {"component": "Animator", "controller": "Hero", "speed": 2, "updateMode": "UnscaledTime"}]}]})");
    // The world gets its scenes through this function, so it has to be set before LoadSceneNow is
    // called.
    world->SetSceneLoader(&Engine::AssetDatabase::BuildScene);
    std::string error;
    ASSERT_TRUE(world->LoadSceneNow("Stage", error)) << error;
    auto* a = world->Roots()[0]->GetComponent<Engine::Animator>();
    // ASSERT, because the lines below use the pointer.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->updateMode, Engine::AnimatorUpdateMode::UnscaledTime);
    EXPECT_FLOAT_EQ(a->speed, 2);
    // Set through the hash and read back through the name: both have to reach the same parameter.
    a->SetBool(Engine::Animator::StringToHash("OnDownSlope"), true);
    EXPECT_TRUE(a->GetBool("OnDownSlope"));
    // At speed 2 this frame moves the state from 0 to 0.25 s, and the event at time 0 fires in it.
    world->Frame(0.125);
    EXPECT_EQ(Receiver::log, (std::vector<std::string>{"A:1"}));

    // A copy plays on its own.
    Engine::GameObject* copy = world->Instantiate(*world->Roots()[0]);
    auto* b = copy->GetComponent<Engine::Animator>();
    // The copy refers to the same loaded controller; what differs between the two is the state of
    // playback.
    EXPECT_EQ(b->controller, a->controller);
    // The original goes on from 0.25 to 0.5 s. The copy starts at 0 and reaches 0.25 s, which also
    // shows that the speed of 2 was copied.
    world->Frame(0.125);
    EXPECT_NEAR(a->CurrentStateTime(), 0.5, 1e-6);
    EXPECT_NEAR(b->CurrentStateTime(), 0.25, 1e-6);
}
