// Animator playback: events, transitions, layers, speed, update modes, restarts and curves.
#include <cmath>

#include "AnimationFixture.h"
#include "tests/Support/AllocationCounter.h"

using namespace AnimTest;
using Engine::Animator;
using Strings = std::vector<std::string>;

// The clip lists its events latest first, so the order in which they fire has to come from their
// times and not from the file.
TEST_F(AnimationTest, EventsFireOncePerPassInTimeOrder) {
    // 1 s loop: A at the start, B at 0.25, C at the very end. Frames of 0.125 s land exactly on key times.
    Clip("Walk", R"({"length": 1, "loop": true, "events": [
        {"time": 1, "method": "Event_C"}, {"time": 0.25, "method": "Event_B"}, {"time": 0, "method": "Event_A"}]})");
    Controller("Walker", R"({"layers": [{"states": [{"name": "Walk", "clip": "Walk"}]}]})");
    Engine::GameObject* walker = nullptr;
    MakeAnimated("Walker", "Walker", &walker);
    // Frame n ends at n * 0.125 s, and an event that lies on a frame's end belongs to that frame:
    // B at 0.25 s fires in frame 2, and at 1.25 s in frame 10. Frame 17 ends at 2.125 s and shows
    // that the C and A of frame 16 do not fire a second time.
    Frames(17, 0.125);
    // The end of one pass (C) and the start of the next (A) fall in the same frame, in that order.
    EXPECT_EQ(Receiver::log, (Strings{"A:1", "B:2", "C:8", "A:8", "B:10", "C:16", "A:16"}));

    // A frame longer than several passes of a short clip still fires each pass's events.
    Receiver::log.clear();
    // Silences the first object, so that what the log holds next comes from the second alone.
    walker->SetActive(false);
    Clip("Flicker",
         R"({"length": 0.0625, "loop": true, "events": [{"time": 0.03125, "method": "Event_B"}]})");
    Controller("Flickerer", R"({"layers": [{"states": [{"name": "F", "clip": "Flicker"}]}]})");
    Animator* f = MakeAnimated("Flickerer", "Flickerer");
    // The count goes up while the frame runs, so the number the events will carry is one more than
    // it is now.
    uint64_t frame = Engine::Time::FrameCount() + 1;
    // 0.25 s is four passes of 0.0625 s, each with its own B. The last pass ends exactly with the
    // frame, so the time wraps to 0 instead of staying at the clip's length.
    world->Frame(0.25);
    std::string b = "B:" + std::to_string(frame);
    EXPECT_EQ(Receiver::log, (Strings{b, b, b, b}));
    EXPECT_NEAR(f->CurrentStateTime(), 0, 1e-6);
}

// Follows the time left over when a state ends inside a frame: a transition on end passes it to
// the next state, while a state without one stops at its end.
TEST_F(AnimationTest, StateEndingMidFrameHandsTheRestToTheNextState) {
    Clip(
        "Jump",
        R"({"length": 0.5, "events": [{"time": 0, "method": "Event_A"}, {"time": 0.5, "method": "Event_B"}]})");
    Clip("Run", R"({"length": 1, "loop": true, "events": [{"time": 0, "method": "Event_C"}]})");
    Clip("Land", R"({"length": 0.25, "events": [{"time": 0.25, "method": "Event_Int", "arg": 7}]})");
    Controller("Hero", R"({"layers": [{"default": "Run",
        "states": [{"name": "Run", "clip": "Run"}, {"name": "Jump", "clip": "Jump"}, {"name": "Land", "clip": "Land"}],
        "transitions": [{"from": "Jump", "to": "Run", "onEnd": true}]}]})");
    Animator* a = MakeAnimated("Hero", "Hero");
    // Run, the default, fires its C in this frame. It is cleared away so that the log below starts
    // with Jump.
    Frames(1, 0.125);
    Receiver::log.clear();

    a->Play("Jump");
    EXPECT_EQ(a->CurrentStateName(), "Jump");  // at once; its events wait for the animation step
    EXPECT_TRUE(Receiver::log.empty());
    Frames(2, 0.3125);  // 0 .. 0.3125, then 0.3125 .. 0.625: Jump ends at 0.5 and Run takes the last 0.125 s
    EXPECT_EQ(Receiver::log, (Strings{"A:2", "B:3", "C:3"}));
    EXPECT_EQ(a->CurrentStateName(), "Run");
    EXPECT_NEAR(a->CurrentStateTime(), 0.125, 1e-6);

    // Without a way out, a state that plays once holds its end and fires its end event once.
    Receiver::log.clear();
    a->Play("Land");
    // Land was started after frame 3, so its end at 0.25 s falls in frame 5. Frames 6 and 7 run
    // past the end and must not fire the event again.
    Frames(4, 0.125);
    EXPECT_EQ(Receiver::log, (Strings{"Int7:5"}));
    EXPECT_TRUE(a->HasCurrentStateEnded());
    // Twice the clip's length has gone by, yet the normalised time stays at 1.
    EXPECT_FLOAT_EQ(a->CurrentStateNormalizedTime(), 1);
}

TEST_F(AnimationTest, ParameterTransitionAndRestartOnShowingAgain) {
    // A caption screen: "Show" loops until "Hide" is set from anywhere; the end of "Hide" calls Event_Hide,
    // which deactivates the screen. An any-state transition must not restart the state it leads to, or
    // "Hide" would never reach its end while the parameter stays set.
    Clip("Show", R"({"length": 0.5, "loop": true, "events": [{"time": 0, "method": "Event_A"}]})");
    Clip(
        "Hide",
        R"({"length": 0.25, "events": [{"time": 0, "method": "Event_B"}, {"time": 0.25, "method": "Event_Hide"}]})");
    Controller("Caption", R"({"parameters": {"Hide": false}, "layers": [{"default": "Show",
        "states": [{"name": "Show", "clip": "Show"}, {"name": "Hide", "clip": "Hide"}],
        "transitions": [{"from": "*", "to": "Hide", "when": {"Hide": true}}]}]})");
    Engine::GameObject* screen = nullptr;
    Animator* a = MakeAnimated("Caption", "Caption", &screen);
    Frames(2, 0.125);
    a->SetBool("Hide", true);
    a->SetBool("NoSuchParameter", true);  // ignored
    EXPECT_TRUE(a->GetBool("Hide"));
    EXPECT_FALSE(a->GetBool("NoSuchParameter"));
    // The transition is taken in frame 3, where Hide plays from 0 to 0.125 s and fires B. Frame 4
    // brings it to its end at 0.25 s and Event_Hide turns the object off, so frames 5 and 6 add
    // nothing to the log.
    Frames(4, 0.125);
    EXPECT_EQ(Receiver::log, (Strings{"A:1", "B:3", "Hide:4"}));
    EXPECT_FALSE(screen->activeSelf());

    // Shown again: the opening state plays from its start.
    Receiver::log.clear();
    screen->SetActive(true);
    EXPECT_EQ(a->CurrentStateName(), "Show");
    // With the parameter false again no way out of Show holds, so the next frame plays its start
    // instead of hiding at once.
    EXPECT_FALSE(a->GetBool("Hide"));
    Frames(1, 0.125);
    EXPECT_EQ(Receiver::log, (Strings{"A:7"}));

    // A state played while a way out of it already holds still plays its start before leaving.
    Receiver::log.clear();
    a->SetBool("Hide", true);
    a->Play("Show");
    // Frame 8 fires the A of Show although "Hide" is already set; the transition follows in frame
    // 9 with B. That frame gets only as far as 0.125 s into Hide, so Event_Hide does not come yet.
    Frames(2, 0.125);
    EXPECT_EQ(Receiver::log, (Strings{"A:8", "B:9"}));
}

// Checks a Play call made from inside an event handler, while the animator is still working
// through the same frame's events.
TEST_F(AnimationTest, EventThatPlaysAnotherStateEndsTheOldPass) {
    Clip(
        "Attack",
        R"({"length": 1, "events": [{"time": 0.125, "method": "Event_B"}, {"time": 0.25, "method": "Event_C"}]})");
    Clip("Idle", R"({"length": 1, "loop": true, "events": [{"time": 0, "method": "Event_A"}]})");
    Controller("Fighter", R"({"layers": [{"default": "Attack",
        "states": [{"name": "Attack", "clip": "Attack"}, {"name": "Idle", "clip": "Idle"}]}]})");
    Engine::GameObject* g = nullptr;
    Animator* a = MakeAnimated("Fighter", "Fighter", &g);
    // Makes the handler of B call Play("Idle") when the event arrives.
    g->GetComponent<Receiver>()->playOnB = "Idle";
    Frames(1, 0.3125);  // covers B and C, but B leaves the state
    EXPECT_EQ(Receiver::log, (Strings{"B:1"}));
    // Idle starts with this frame. The rest of the frame in which B fired was not handed to it,
    // unlike after a transition on end; otherwise its A would carry the number 1.
    Frames(1, 0.125);
    EXPECT_EQ(Receiver::log, (Strings{"B:1", "A:2"}));
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

// Both layers write localPosition.x, so the value shows which one had the last word; only the
// first layer writes y.
TEST_F(AnimationTest, SecondLayerPlaysOverTheFirst) {
    Clip("Run", R"({"length": 1, "loop": true, "curves": [
        {"property": "localPosition.x", "keys": [[0, 0], [1, 1]]},
        {"property": "localPosition.y", "keys": [[0, 3]]}]})");
    Clip("Slash", R"({"length": 0.5, "curves": [{"property": "localPosition.x", "keys": [[0, 5]]}],
        "events": [{"time": 0, "method": "Event_A"}]})");
    // "None" has no clip and so writes nothing. It is the resting state of the second layer, in
    // which the first layer's pose shows through unchanged.
    Controller("Boss", R"({"layers": [
        {"name": "Body", "states": [{"name": "Run", "clip": "Run"}]},
        {"name": "Mouth", "default": "None", "states": [{"name": "None"}, {"name": "Slash", "clip": "Slash"}],
         "transitions": [{"from": "Slash", "to": "None", "onEnd": true}]}]})");
    Engine::GameObject* g = nullptr;
    Animator* a = MakeAnimated("Boss", "Boss", &g);
    // Two frames bring Run to 0.25 s, and its x curve rises by 1 per second, so x is 0.25.
    Frames(2, 0.125);
    EXPECT_NEAR(g->transform().LocalPosition().x, 0.25, 1e-6);

    a->Play("");             // the empty name starts nothing
    a->Play("NoSuchState");  // nor does an unknown one
    a->Play("Run", 1);       // nor a state of another layer
    // None of the three calls above may disturb the layer; a refused Play leaves the current state
    // as it was.
    EXPECT_EQ(a->CurrentStateName(1), "None");
    a->Play("Slash");  // found on layer 1
    EXPECT_EQ(a->CurrentStateName(0), "Run");
    EXPECT_EQ(a->CurrentStateName(1), "Slash");
    Frames(1, 0.125);
    EXPECT_EQ(Receiver::log, (Strings{"A:3"}));
    EXPECT_FLOAT_EQ(g->transform().LocalPosition().x, 5);  // layer 1 wins
    EXPECT_FLOAT_EQ(g->transform().LocalPosition().y, 3);  // layer 0 still writes what layer 1 leaves
    EXPECT_NEAR(a->CurrentStateTime(0), 0.375, 1e-6);      // and keeps its own time
    // Together with the frame above these make 0.5 s, the length of Slash, so its transition on
    // end takes the layer back to "None".
    Frames(3, 0.125);
    EXPECT_EQ(a->CurrentStateName(1), "None");
    // x comes from the first layer again. Its time ran on under the slash, so seven frames of
    // 0.125 s give 0.875 and not the value from before the slash.
    Frames(1, 0.125);
    EXPECT_NEAR(g->transform().LocalPosition().x, 0.875, 1e-6);
}

// Separates the animator's speed from the state's own: both scale how fast the clip's time moves,
// but they do not enter the reported length alike.
TEST_F(AnimationTest, SpeedScalesTime) {
    Clip("Beat", R"({"length": 1, "loop": true, "events": [{"time": 0.5, "method": "Event_B"}]})");
    // No default is named, so the first state in the list, "Fast", is the one that starts.
    Controller(
        "Drum",
        R"({"layers": [{"states": [{"name": "Fast", "clip": "Beat"}, {"name": "Slow", "clip": "Beat", "speed": 0.5}]}]})");
    Animator* a = MakeAnimated("Drum", "Drum");
    a->speed = 2;
    // 2 frames * 0.125 s * speed 2 = 0.5 s of clip time, which puts B in the second frame.
    Frames(2, 0.125);
    EXPECT_EQ(Receiver::log, (Strings{"B:2"}));
    EXPECT_NEAR(a->CurrentStateTime(), 0.5, 1e-6);
    // The length leaves out the animator's speed: it stays 1 although the clip now runs through in
    // half a second.
    EXPECT_FLOAT_EQ(a->GetCurrentStateLength(), 1);

    a->Play("Slow");  // state speed 0.5 under animator speed 2: real time
    // The state's speed does count: a clip of 1 s at speed 0.5 is reported as 2.
    EXPECT_FLOAT_EQ(a->GetCurrentStateLength(), 2);
    Frames(2, 0.125);
    EXPECT_NEAR(a->CurrentStateTime(), 0.25, 1e-6);

    // The fraction is taken of the clip and not of the length reported above: 0.75 gives 0.75 s of
    // clip time, where 0.75 of 2 would be 1.5.
    a->Play("Slow", 0, 0.75);  // from a normalised time
    EXPECT_NEAR(a->CurrentStateTime(), 0.75, 1e-6);
    // Here the start is given in seconds of clip time, and the state's speed does not change it.
    a->PlayInFixedTime("Slow", 0, 0.125);
    EXPECT_NEAR(a->CurrentStateTime(), 0.125, 1e-6);
}

// Two animators share one controller and differ in their update mode alone, so a stopped game
// clock must hold one and let the other run.
TEST_F(AnimationTest, UnscaledModeRunsWhileTimeStandsStill) {
    Clip("Pulse", R"({"length": 1, "loop": true, "events": [{"time": 0.1, "method": "Event_B"}]})");
    Controller("Panel", R"({"layers": [{"states": [{"name": "Pulse", "clip": "Pulse"}]}]})");
    Animator* game = MakeAnimated("Game", "Panel");
    Animator* panel = MakeAnimated("Panel", "Panel");
    panel->updateMode = Engine::AnimatorUpdateMode::UnscaledTime;
    Engine::Time::SetTimeScale(0);
    Frames(2, 0.125);
    EXPECT_FLOAT_EQ(game->CurrentStateTime(), 0);
    EXPECT_NEAR(panel->CurrentStateTime(), 0.25, 1e-6);
    // The single B comes from the panel, which passes 0.1 s in the first frame; the game's
    // animator stays at 0 and fires nothing.
    EXPECT_EQ(Receiver::log, (Strings{"B:1"}));
    // The time scale belongs to no single world and the fixture's TearDown does not put it back,
    // so the test does. The checks above are EXPECT, so this line is reached even when one of them
    // fails.
    Engine::Time::SetTimeScale(1);
}

// Assigning a controller starts playback over, even when it is the one already in use.
TEST_F(AnimationTest, ReassigningTheControllerRestarts) {
    Clip("Idle", R"({"length": 1, "loop": true, "events": [{"time": 0, "method": "Event_A"}]})");
    Clip("Open", R"({"length": 1, "events": [{"time": 0, "method": "Event_C"}]})");
    Controller(
        "Dialog",
        R"({"parameters": {"Flag": false}, "layers": [{"states": [{"name": "Idle", "clip": "Idle"}, {"name": "Open", "clip": "Open"}]}]})");
    Controller(
        "Other",
        R"({"layers": [{"states": [{"name": "Open", "clip": "Open"}]}, {"states": [{"name": "Idle", "clip": "Idle"}]}]})");
    Animator* a = MakeAnimated("Dialog", "Dialog");
    Frames(1, 0.125);
    a->Play("Open");
    a->SetBool("Flag", true);
    // Open starts in frame 2, which gives C:2. It does not loop, so the second of these frames
    // adds nothing.
    Frames(2, 0.125);
    EXPECT_EQ(Receiver::log, (Strings{"A:1", "C:2"}));

    a->SetController(a->controller);  // the same one again
    // The restart shows before a frame has run: the first state is current again and the parameter
    // is back at the false given in the file.
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_FALSE(a->GetBool("Flag"));
    Frames(1, 0.125);
    EXPECT_EQ(Receiver::log, (Strings{"A:1", "C:2", "A:4"}));

    // Writing the field directly counts as assigning.
    a->controller = LoadController("Other");
    // The assignment above made no call, yet the new layers are already there when asked for,
    // before the next frame.
    EXPECT_EQ(a->LayerCount(), 2);
    // Both layers start in this frame, and the events of layer 0 come before those of layer 1: C,
    // then A.
    Frames(1, 0.125);
    EXPECT_EQ(a->CurrentStateName(0), "Open");
    EXPECT_EQ(a->CurrentStateName(1), "Idle");
    EXPECT_EQ(Receiver::log, (Strings{"A:1", "C:2", "A:4", "C:5", "A:5"}));
}

// Samples one clip at chosen times and compares what it wrote with a table, covering blended,
// stepped and switched values on the object itself and on its children.
TEST_F(AnimationTest, CurvesWriteTransformsActiveFlagsColoursAndAssets) {
    Clip("Pose", R"({"length": 1, "curves": [
        {"property": "localPosition.x", "keys": [[0, 0], [1, 2]]},
        {"path": "Body", "property": "localScale.y", "stepped": true, "keys": [[0, 1], [0.5, -1]]},
        {"path": "Body", "property": "localEulerAngles.z", "keys": [[0, 0], [0.5, 90]]},
        {"path": "Body/Fx", "property": "active", "keys": [[0, true], [0.5, false]]},
        {"property": "Receiver.tint", "keys": [[0, [0, 0, 0, 1]], [1, [1, 0.5, 0, 0]]]},
        {"property": "Receiver.picture", "keys": [[0, "A"], [0.5, "B"]]},
        {"property": "Receiver.frame", "keys": [[0, 1], [0.5, 2]]},
        {"property": "Receiver.amount", "keys": [[0.5, 10], [1, 20]]},
        {"property": "Receiver.flag", "keys": [[0, false], [0.75, true]]}]})");
    Controller("Poser", R"({"layers": [{"states": [{"name": "Pose", "clip": "Pose"}]}]})");
    Engine::GameObject* g = nullptr;
    Animator* a = MakeAnimated("Poser", "Poser", &g);
    // The children are made after the controller was set but before the first frame, and the
    // curves still find them. Their names have to match the paths in the clip, "Body" and
    // "Body/Fx".
    Engine::GameObject* body = world->CreateObject("Body", &g->transform());
    Engine::GameObject* fx = world->CreateObject("Fx", &body->transform());
    auto* r = g->GetComponent<Receiver>();
    std::string error;
    // Loading by name gives the same object the clip's keys refer to, so the table can compare
    // pointers.
    auto* pictureA = Engine::AssetDatabase::Load<Picture>("A", error);
    auto* pictureB = Engine::AssetDatabase::Load<Picture>("B", error);

    // The values expected after sampling at `time`; the fields follow the clip's curves, with
    // scaleY, angle and fxActive read from the children.
    struct Expect {
        float time, x, scaleY, angle;
        bool fxActive;
        Engine::Color tint;
        Picture* picture;
        int frame;
        float amount;
        bool flag;
    };
    // In the first row x is halfway to 1, the angle is 0.25 / 0.5 * 90 = 45, and amount is 10
    // because its first key comes later, at 0.5 s. At 0.875 s amount is 10 + 0.375 / 0.5 * 10 =
    // 17.5, while the angle holds its last key. The stepped scale, the picture, the integer and
    // the flags are not blended; they change on the key itself, as the row at 0.5 s shows.
    const Expect table[] = {
        {0.25f, 0.5f, 1, 45, true, {0.25f, 0.125f, 0, 0.75f}, pictureA, 1, 10, false},
        {0.5f, 1, -1, 90, false, {0.5f, 0.25f, 0, 0.5f}, pictureB, 2, 10, false},
        {0.875f, 1.75f, -1, 90, false, {0.875f, 0.4375f, 0, 0.125f}, pictureB, 2, 17.5f, true},
        {1, 2, -1, 90, false, {1, 0.5f, 0, 0}, pictureB, 2, 20, true},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE("time " + std::to_string(e.time));
        a->PlayInFixedTime("Pose", 0, e.time);
        // A frame of no length writes the pose without moving the time, so the sample lies exactly
        // at e.time.
        Frames(1, 0);
        EXPECT_FLOAT_EQ(g->transform().LocalPosition().x, e.x);
        EXPECT_FLOAT_EQ(body->transform().LocalScale().y, e.scaleY);
        EXPECT_FLOAT_EQ(body->transform().LocalEulerAngles().z, e.angle);
        EXPECT_EQ(fx->activeSelf(), e.fxActive);
        EXPECT_FLOAT_EQ(r->tint.r, e.tint.r);
        EXPECT_FLOAT_EQ(r->tint.g, e.tint.g);
        EXPECT_FLOAT_EQ(r->tint.a, e.tint.a);
        EXPECT_EQ(r->picture, e.picture);
        EXPECT_EQ(r->frame, e.frame);
        EXPECT_FLOAT_EQ(r->amount, e.amount);
        EXPECT_EQ(r->flag, e.flag);
    }
    // A pose that holds writes nothing, so the transform's stamp stays.
    uint64_t stamp = g->transform().WriteStamp();
    // The last row left the clip at its end and it does not loop, so these frames work out the
    // same values again.
    Frames(2, 0.125);
    EXPECT_EQ(g->transform().WriteStamp(), stamp);
    // A curve that found no target would have logged an error.
    EXPECT_TRUE(errors.empty());
}

// The clip mixes faults with sound parts: a path to no child, an operation no component here has
// and an argument of the wrong type. The y curve and the other events have to work regardless.
TEST_F(AnimationTest, BindingFaultsAreReportedOnceAndTheRestPlays) {
    Clip("Odd", R"({"length": 1, "loop": true,
        "curves": [{"path": "Missing", "property": "localPosition.x", "keys": [[0, 1]]},
                   {"property": "localPosition.y", "keys": [[0, 4]]}],
        "events": [{"time": 0, "method": "Event_A"}, {"time": 0, "method": "Event_EchoOnly"},
                   {"time": 0.5, "method": "Event_Int", "arg": "seven"}, {"time": 0.5, "method": "Event_Float", "arg": 2}]})");
    Controller("Odd", R"({"layers": [{"states": [{"name": "Odd", "clip": "Odd"}]}]})");
    // Two copies of one object: each fault is one message, not one per copy.
    MakeAnimated("Enemy", "Odd");
    MakeAnimated("Enemy", "Odd");
    // Frame 1 fires the A of both objects. Frame 4 reaches 0.5 s, where Event_Int is dropped for
    // its text argument and Event_Float still arrives; its handler logs 2 as 200.
    Frames(5, 0.125);
    EXPECT_EQ(Receiver::log, (Strings{"A:1", "A:1", "Float200:4", "Float200:4"}));
    EXPECT_FLOAT_EQ(world->Roots()[0]->transform().LocalPosition().y, 4);
    // Two objects with three faults each would make six messages if they were reported per copy.
    ASSERT_EQ(errors.size(), 3u);
    // Both fragments must be in the same message; found in two different ones they would prove
    // nothing.
    auto has = [&](const char* a, const char* b) {
        for (auto& e : errors)
            if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Animations/Clips/Odd.json", "\"Missing\""));
    EXPECT_TRUE(has("\"Enemy\"", "Event_EchoOnly"));
    EXPECT_TRUE(has("Event_Int", "takes an integer"));

    // Events reach every component of the object that has the operation, in component order.
    Receiver::log.clear();
    Engine::GameObject* both = world->CreateObject("Both");
    both->AddComponent<Receiver>();
    both->AddComponent<Echo>();
    both->AddComponent<Engine::Animator>()->SetController(LoadController("Odd"));
    // Even a frame of no length fires the events at time 0. Receiver was added before Echo, so "A"
    // comes first, and the second event follows after both have had the first.
    world->Frame(0);
    EXPECT_EQ(Receiver::log, (Strings{"A:6", "EchoA:6", "EchoOnly:6"}));
}

// Covers the component that plays clips without a controller: it starts when enabled, picks clips
// by name and stops by itself when a clip that does not loop is over.
TEST_F(AnimationTest, ClipPlayerPlaysOnEnableByNameAndStopsAtTheEnd) {
    Clip("Fx/Open", R"({"length": 0.25, "curves": [{"property": "localScale.x", "keys": [[0, 0], [0.25, 1]]}],
        "events": [{"time": 0.25, "method": "Event_C"}]})");
    Clip(
        "Fx/Spin",
        R"({"length": 0.5, "loop": true, "curves": [{"property": "localEulerAngles.z", "keys": [[0, 0], [0.5, 360]]}]})");
    Engine::GameObject* g = world->CreateObject("Mask");
    // Kept inactive while the clip is assigned, so that switching the object on is what starts
    // playback.
    g->SetActive(false);
    g->AddComponent<Receiver>();
    auto* player = g->AddComponent<Engine::Animation>();
    std::string error;
    player->clip = Engine::AssetDatabase::Load<Engine::AnimationClip>("Fx/Open", error);
    player->clips = {Engine::AssetDatabase::Load<Engine::AnimationClip>("Fx/Spin", error)};
    g->SetActive(true);
    // The clip was loaded as "Fx/Open"; the last part of the name is enough to find it, and the
    // full name works as well, as the check on "Fx/Spin" shows.
    EXPECT_TRUE(player->IsPlaying("Open"));
    Frames(1, 0.125);
    EXPECT_FLOAT_EQ(g->transform().LocalScale().x, 0.5f);
    // The first of these frames reaches the end at 0.25 s and fires C. The second shows that the
    // player has stopped, while the scale keeps the final value.
    Frames(2, 0.125);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(g->transform().LocalScale().x, 1);
    EXPECT_EQ(Receiver::log, (Strings{"C:2"}));

    // An unknown name is reported by the return value.
    EXPECT_FALSE(player->Play("Nothing"));
    EXPECT_TRUE(player->Play("Spin"));
    // 0.75 s in a loop of 0.5 s leaves 0.25 s, half of the turn, hence 180 degrees below.
    Frames(3, 0.25);  // loops
    EXPECT_TRUE(player->IsPlaying("Fx/Spin"));
    EXPECT_NEAR(player->Time(), 0.25, 1e-6);
    EXPECT_FLOAT_EQ(g->transform().LocalEulerAngles().z, 180);

    // Time scale 0 stops it unless it runs on real time.
    Engine::Time::SetTimeScale(0);
    Frames(1, 0.125);
    EXPECT_NEAR(player->Time(), 0.25, 1e-6);
    player->updateMode = Engine::AnimatorUpdateMode::UnscaledTime;
    Frames(1, 0.125);
    EXPECT_NEAR(player->Time(), 0.375, 1e-6);
    Engine::Time::SetTimeScale(1);
}

// Guards the frame loop against heap allocations by comparing a counter before and after a run in
// which states keep changing.
TEST_F(AnimationTest, SteadyPlaybackAllocatesNothing) {
    // Loops, transitions on end, a parameter transition, events and curves on two layers.
    Clip(
        "Loop",
        R"({"length": 0.3, "loop": true, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [0.3, 1]]},
        {"property": "Receiver.tint", "keys": [[0, [0, 0, 0, 1]], [0.3, [1, 1, 1, 1]]]}],
        "events": [{"time": 0.1, "method": "Event_Count"}]})");
    Clip("Once",
         R"({"length": 0.2, "curves": [{"property": "Receiver.picture", "keys": [[0, "A"], [0.1, "B"]]}],
        "events": [{"time": 0, "method": "Event_Count"}, {"time": 0.2, "method": "Event_Count"}]})");
    // State "B" turns off the looping its clip asks for; without that it would have no end, and
    // its transition back to "A" would not fire.
    Controller("Busy", R"({"parameters": {"Go": false}, "layers": [
        {"states": [{"name": "Loop", "clip": "Loop"}, {"name": "Once", "clip": "Once"}],
         "transitions": [{"from": "Loop", "to": "Once", "when": {"Go": true}}, {"from": "Once", "to": "Loop", "onEnd": true}]},
        {"states": [{"name": "A", "clip": "Once"}, {"name": "B", "clip": "Loop", "loop": false}],
         "transitions": [{"from": "A", "to": "B", "onEnd": true}, {"from": "B", "to": "A", "onEnd": true}]}]})");
    std::vector<Animator*> animators;
    for (int i = 0; i < 20; ++i) animators.push_back(MakeAnimated("Busy", "Busy"));
    Frames(30, 1.0 / 60);  // binds and grows every table once
    size_t before = TestSupport::AllocationCount();
    for (int f = 0; f < 120; ++f) {
        // "Go" is true for one frame in forty, so layer 0 leaves Loop, plays Once and returns
        // several times during the run.
        for (Animator* a : animators) a->SetBool("Go", f % 40 == 0);
        // Also restarts a state by hand now and then, so that Play itself is measured along with
        // the transitions.
        if (f % 25 == 0) animators[0]->Play("B", 1);
        world->Frame(1.0 / 60);
    }
    // The counter runs on from earlier work, so the difference is what counts.
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0u);
    // Makes sure the run was not quiet merely because nothing played. The events of the warm-up
    // frames are in this number too, as it was last reset in SetUp.
    EXPECT_GT(Receiver::counted, 20 * 10);
}
