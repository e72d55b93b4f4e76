/*
 * Drives the engine's input layer from the outside and checks what game code would see through the
 * static Input queries. Most tests start an InputSystem on a World, queue engine events or push
 * SDL ones, run a frame, and then query, since queued events show up in the queries once a frame
 * has run. The queried state is global, so tests that run frames reset InputState before starting
 * and again at the end, after stopping the system. Recordings are checked both as text and by
 * comparing a live run with its replay. The remaining tests check the key tables and the pad
 * arithmetic directly, with no world or frames.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/Register.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/PadMapping.h"
#include "Engine/Input/SdlEvents.h"
#include "Engine/Input/SdlKeyMap.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;

namespace {

// Headless fixture: the system runs without a window or pads, so the input comes from what a test
// queues, replays or pushes into SDL's queue.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Global state is cleared before Start, so a key left held by an earlier test can't hide
        // the first down edge here. If the ASSERT below fails, googletest skips the test body but
        // still runs TearDown.
        InputState::Reset();
        Options o;
        o.headless = true;
        std::string error;
        ASSERT_TRUE(input.Start(world, o, error)) << error;
    }
    void TearDown() override {
        input.Stop();
        InputState::Reset();  // nothing stays held for the tests that follow
    }
    // Moves queued events into the state that Input reports. Down and up edges last until the next
    // call, so a test must read them before running another frame.
    void Frame() { world.Frame(1.0 / 60); }
    // Press and Release just append to the queue, in call order. Nothing is visible to Input until
    // the next Frame(), which lets a test put several events into one frame.
    void Press(KeyCode k) { input.QueueDeviceEvent(InputEvent::Key(k, true)); }
    void Release(KeyCode k) { input.QueueDeviceEvent(InputEvent::Key(k, false)); }

    // Declared before input so that it is destroyed after it: input was started on this world.
    World world;
    InputSystem input;
};

// What a frame looked like, for comparing a live run with its replay.
struct Seen {
    bool jumpDown, jumpHeld, jumpUp, anyDown, mouseDown, mouseUp, confirmDown;
    KeyCode eventKey;
    float mx, my, scroll;
    // The defaulted comparison is exact, floats included. Mouse and scroll values must therefore
    // survive the trip through a recording's text without any rounding.
    bool operator==(const Seen&) const = default;
};
// Takes its snapshot after a frame. The initialiser fills Seen by position, and with seven bools
// in a row a swapped pair would still compile, so keep this order in step with the struct.
Seen Look() {
    Vec2 m = Input::MousePosition();
    return {Input::GetKeyDown(KeyCode::Space),
            Input::GetKey(KeyCode::Space),
            Input::GetKeyUp(KeyCode::Space),
            Input::AnyKeyDown(),
            Input::GetMouseButtonDown(0),
            Input::GetMouseButtonUp(0),
            Input::GetButtonDown(VirtualButton::Confirm),
            Input::CurrentEventKey(),
            m.x,
            m.y,
            Input::MouseScrollDelta().y};
}

}  // namespace

TEST_F(InputTest, KeyGoesDownIsHeldAndGoesUpOnSuccessiveFrames) {
    Press(KeyCode::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::AnyKeyDown());
    EXPECT_TRUE(Input::AnyKey());
    EXPECT_EQ(Input::CurrentEventKey(), KeyCode::Space);

    // The key is already down, so the state does not change: no down edge, no AnyKeyDown and no
    // event key, while the held queries stay true.
    Press(KeyCode::Space);  // a second down while held (key repeat) is no new press
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::AnyKeyDown());
    EXPECT_TRUE(Input::AnyKey());
    EXPECT_EQ(Input::CurrentEventKey(), KeyCode::None);

    Release(KeyCode::Space);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::AnyKey());

    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

// Both events land in one frame, and the key ends it up. Edges must be gathered per event:
// comparing the state at the start and end of the frame would show no change and lose the tap.
TEST_F(InputTest, TapWithinOneFrameIsSeenGoingDownAndUp) {
    Press(KeyCode::Q);
    Release(KeyCode::Q);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
}

// Mouse buttons are key codes too, so a click counts for AnyKeyDown and GetKeyDown(Mouse0), yet it
// leaves CurrentEventKey at None.
TEST_F(InputTest, CurrentEventKeyIsTheFirstKeyAndIgnoresMousePresses) {
    input.QueueDeviceEvent(InputEvent::Pointer(0, true, {10, 20}));
    Frame();
    EXPECT_TRUE(Input::AnyKeyDown());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    EXPECT_EQ(Input::CurrentEventKey(), KeyCode::None);
    EXPECT_EQ(Input::MousePosition(), Vec2(10, 20));
    ASSERT_EQ(Input::PointerEventCount(), 1);
    EXPECT_TRUE(Input::GetPointerEvent(0).down);

    // Two keys go down in one frame and the one queued first is reported. The mouse button from
    // the frame before is still held, but its pointer event is gone, because that list covers a
    // single frame.
    Press(KeyCode::LeftShift);
    Press(KeyCode::A);
    Frame();
    EXPECT_EQ(Input::CurrentEventKey(), KeyCode::LeftShift);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::PointerEventCount(), 0);
}

// Confirm has two sources here, the Return key and a direct button event. The down edge comes when
// the first source presses and the up edge when the last one lets go, so neither the second press
// nor the release of Return produces an edge.
TEST_F(InputTest, VirtualButtonIsHeldWhileAnySourceHoldsIt) {
    Press(KeyCode::Return);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown(VirtualButton::Confirm));
    input.QueueDeviceEvent(InputEvent::Button(VirtualButton::Confirm, true));  // a pad's A as well
    Frame();
    EXPECT_FALSE(Input::GetButtonDown(VirtualButton::Confirm));
    Release(KeyCode::Return);
    Frame();
    EXPECT_TRUE(Input::GetButton(VirtualButton::Confirm));
    EXPECT_FALSE(Input::GetButtonUp(VirtualButton::Confirm));
    input.QueueDeviceEvent(InputEvent::Button(VirtualButton::Confirm, false));
    Frame();
    EXPECT_TRUE(Input::GetButtonUp(VirtualButton::Confirm));

    Press(KeyCode::Escape);  // Escape is both back and pause
    Frame();
    EXPECT_TRUE(Input::GetButtonDown(VirtualButton::Back));
    EXPECT_TRUE(Input::GetButtonDown(VirtualButton::Pause));
    EXPECT_FALSE(Input::GetButtonDown(VirtualButton::Action0));
}

TEST_F(InputTest, ReplayDrivesKeysOnExactlyTheRecordedFramesAndIgnoresDevices) {
    InputRecording r;
    std::string error;
    // Lines hold a frame number, an event and its arguments, and several lines may share a frame.
    // A key may be given by name or by number: 113 is Q, counting on from A at 97.
    ASSERT_TRUE(r.FromText("3 key_down Space\n5 key_up Space\n5 key_down 113\n", "test", error)) << error;
    input.StartReplay(r);
    // Queued before the first replayed frame, so if it got through, downs would also hold 0.
    Press(KeyCode::Space);  // a live press during the replay
    std::vector<int> downs, ups, qDowns;
    // Replay frames count from 0 at StartReplay, so f matches the numbers in the text. Running to
    // 7 passes the last event, on frame 5, which is what lets ReplayFinished report true.
    for (int f = 0; f < 8; ++f) {
        Frame();
        if (Input::GetKeyDown(KeyCode::Space)) downs.push_back(f);
        if (Input::GetKeyUp(KeyCode::Space)) ups.push_back(f);
        if (Input::GetKeyDown(KeyCode::Q)) qDowns.push_back(f);
    }
    EXPECT_EQ(downs, std::vector<int>{3});
    EXPECT_EQ(ups, std::vector<int>{5});
    EXPECT_EQ(qDowns, std::vector<int>{5});
    EXPECT_TRUE(input.ReplayFinished());
    // The text presses Q without releasing it, so stopping the replay has to let go of it. The
    // check below runs no frame in between: the release must take effect at once.
    input.StopReplay();
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));  // nothing stays held after a replay
}

// Plays a scripted run of 12 frames while recording, sends the recording through a file and
// replays it, then compares what Input showed on every frame.
TEST_F(InputTest, RecordingSavedLoadedAndReplayedGivesTheSameFrames) {
    input.StartRecording();
    std::vector<Seen> live;
    for (int f = 0; f < 12; ++f) {
        switch (f) {
            case 1:
                Press(KeyCode::Space);
                break;
            case 2:
                input.QueueDeviceEvent(InputEvent::Move({5, 5}));
                input.QueueDeviceEvent(InputEvent::Move({7.25f, 9.5f}));  // only the last move is kept
                break;
            case 3:
                input.QueueDeviceEvent(InputEvent::Pointer(0, true, {100.5f, 200}));
                input.QueueDeviceEvent(InputEvent::Pointer(0, false, {101, 201}));
                break;
            case 6:
                Release(KeyCode::Space);
                input.QueueDeviceEvent(InputEvent::Scroll({0, -1}));
                input.QueueDeviceEvent(InputEvent::Scroll({0, -0.5f}));
                break;
            case 8:
                input.QueueDeviceEvent(InputEvent::Button(VirtualButton::Confirm, true));
                break;
            case 9:
                input.QueueDeviceEvent(InputEvent::Button(VirtualButton::Confirm, false));
                Press(KeyCode::F16);
                break;
            default:
                break;
        }
        Frame();
        live.push_back(Look());
        // Noted after Frame(), yet it still belongs to frame f: the replay below reads the value
        // back after running the same frame.
        if (f == 4) input.NoteValue("assist", "1");
        if (f == 7) input.NoteValue("assist", "0");
    }
    input.StopRecording();
    InputRecording recorded = input.Recording();
    // Counted by frame: 1 on frame 1, 1 on frame 2, 2 on frame 3, 3 on frame 6 (a release and two
    // scrolls, which are not merged), 1 on frame 8 and 2 on frame 9.
    EXPECT_EQ(recorded.events.size(), 10u);  // the two moves of frame 2 are one
    EXPECT_TRUE(recorded.frameTimes.empty()) << "headless frames all last the fixed time";
    ASSERT_EQ(recorded.values.size(), 2u);

    std::string path = ::testing::TempDir() + "/rotrunner_input_roundtrip.txt";
    std::string error;
    ASSERT_TRUE(recorded.Save(path, error)) << error;
    InputRecording loaded;
    ASSERT_TRUE(loaded.Load(path, error)) << error;
    // Deleted as soon as it is loaded, so a failing comparison further down leaves no file behind.
    std::remove(path.c_str());
    EXPECT_EQ(loaded.events, recorded.events);

    // The live run began from a blank state and the replay must too. It ended with F16 held and
    // the mouse at {101, 201}, which would otherwise differ from what frame 0 saw live.
    InputState::Reset();
    input.StartReplay(loaded);
    std::vector<Seen> replayed;
    // The values noted while recording are handed back from the frame they were noted in.
    std::vector<std::string> values;
    for (int f = 0; f < 12; ++f) {
        Frame();
        replayed.push_back(Look());
        // Set afresh on each pass, so that a ReplayedValue call that finds nothing shows up as
        // "none", as on frames 0 to 3 before the first note.
        std::string v = "none";
        input.ReplayedValue("assist", v);
        values.push_back(v);
    }
    EXPECT_EQ(replayed, live);
    // A noted value holds until the next one replaces it: "1" from frame 4, "0" from frame 7 to
    // the end.
    const std::vector<std::string> expected = {"none", "none", "none", "none", "1", "1",
                                               "1",    "0",    "0",    "0",    "0", "0"};
    EXPECT_EQ(values, expected);
}

TEST(InputRecordingText, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"0 key_down Space\nx key_down A\n", "replay.txt:2: "},
        {"4 key_down A\n3 key_up A\n", "must not go back"},
        {"0 key_down Shift\n", "unknown key \"Shift\""},
        {"0 key_down 65\n", "unknown key \"65\""},
        {"# comment\n\n0 pointer_down 0 1\n", "replay.txt:3: pointer_down takes"},
        {"0 pointer_move 1 nan\n", "bad pointer position"},
        {"0 button_down Fire\n", "unknown virtual button"},
        {"0 jump\n", "unknown event"},
        {"0 set assist\n", "set takes a name and a value"},
        {"5 set assist 1\n2 set assist 0\n", "must not go back"},
        {"0 frame_time 0.016\n2 frame_time 0.016\n", "replay.txt:2: frame_time of frame 2 where frame 1's"},
        {"0 frame_time -0.01\n", "not a frame length"},
        {"0 frame_time 0.016 1\n", "frame_time takes"},
    };
    for (const Case& c : cases) {
        InputRecording r;
        // Gives the recording something to lose. Several cases start with a valid line, so a
        // parser that stored events as it went would leave its mark here before it met the bad
        // one.
        r.events.push_back({7, InputEvent::Key(KeyCode::A, true)});
        std::string error;
        EXPECT_FALSE(r.FromText(c.text, "replay.txt", error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(r.events.size(), 1u) << "a failed load keeps the old events";
    }
}

TEST(KeyCodes, NamesAndNumbersMatchTheTable) {
    struct Case {
        const char* name;
        int number;
    };
    // The numbers matter as much as the names, since replay text may give a key by number.
    // Changing one would make existing text press a different key.
    const Case cases[] = {
        {"None", 0},         {"Backspace", 8},     {"Clear", 12},
        {"Pause", 19},       {"Space", 32},        {"DoubleQuote", 34},
        {"Alpha0", 48},      {"Alpha9", 57},       {"At", 64},
        {"LeftBracket", 91}, {"BackQuote", 96},    {"A", 97},
        {"X", 120},          {"Z", 122},           {"Tilde", 126},
        {"Delete", 127},     {"Keypad0", 256},     {"KeypadEquals", 272},
        {"UpArrow", 273},    {"LeftArrow", 276},   {"PageDown", 281},
        {"F1", 282},         {"F15", 296},         {"Numlock", 300},
        {"LeftShift", 304},  {"LeftWindows", 311}, {"AltGr", 313},
        {"Help", 315},       {"Menu", 319},        {"Mouse0", 323},
        {"Mouse6", 329},     {"F16", 670},         {"F24", 678},
    };
    for (const Case& c : cases) {
        KeyCode k{};
        ASSERT_TRUE(KeyCodeFromName(c.name, k)) << c.name;
        EXPECT_EQ(static_cast<int>(k), c.number) << c.name;
        EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(c.number)), c.name);
        EXPECT_TRUE(IsKeyCode(c.number));
    }
    // Values around and between the runs of the table: 65 and 90 are the capital letters' codes,
    // 297 follows F15, 314 lies between AltGr and Help, 330 follows Mouse6, and 669 and 679 sit on
    // either side of F16 to F24.
    for (int gap : {1, 65, 90, 128, 255, 297, 314, 320, 330, 669, 679, -1}) {
        EXPECT_FALSE(IsKeyCode(gap)) << gap;
        EXPECT_TRUE(KeyCodeName(static_cast<KeyCode>(gap)).empty()) << gap;
    }
    EXPECT_EQ(static_cast<int>(KeyCode::X), 120);  // a key named like the table's macro parameter
    // Starts as a real key to show that a failed lookup leaves the output alone. Lookup is
    // case-sensitive: "Space" is a key, "space" is not.
    KeyCode k = KeyCode::Space;
    EXPECT_FALSE(KeyCodeFromName("Shift", k));
    EXPECT_FALSE(KeyCodeFromName("space", k));
    EXPECT_EQ(k, KeyCode::Space);
    // Data may name keys too.
    int v = 0;
    // Asserted because the next line dereferences the result.
    ASSERT_TRUE(EnumNames<KeyCode>::Get());
    EXPECT_TRUE(EnumNames<KeyCode>::Get()->ValueOf("LeftShift", v));
    EXPECT_EQ(v, 304);
}

TEST(KeyCodes, SdlKeysMapBySymbolThenByPosition) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        KeyCode expected;
    };
    // The symbol decides when it names a key, so SDLK_a gives A even from Q's position. The
    // scancode is used when the symbol has no key of its own, and if neither matches the result is
    // None, as for volume up.
    const Case cases[] = {
        {SDLK_SPACE, SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDLK_a, SDL_SCANCODE_Q, KeyCode::A},  // a French keyboard's A sits where Q is
        {'A', SDL_SCANCODE_A, KeyCode::A},
        {SDLK_1, SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KeyCode::Return},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KeyCode::RightControl},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, KeyCode::Keypad7},
        {SDLK_F12, SDL_SCANCODE_F12, KeyCode::F12},
        {SDLK_F13, SDL_SCANCODE_F13, KeyCode::F13},
        {SDLK_F16, SDL_SCANCODE_F16, KeyCode::F16},
        {SDLK_F24, SDL_SCANCODE_F24, KeyCode::F24},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDLK_LGUI, SDL_SCANCODE_LGUI, KeyCode::LeftWindows},
        {SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, KeyCode::Menu},
        {0x439, SDL_SCANCODE_Q, KeyCode::Q},  // Cyrillic layout: by position
        {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, KeyCode::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyCodeFromSdl(c.sym, c.scancode), c.expected) << SDL_GetKeyName(c.sym);
}

TEST(PadMapping, DeadZoneAndThresholds) {
    using namespace PadMapping;
    struct Case {
        Vec2 stick;
        Vec2 expected;
    };
    // The dead zone works on the stick's length, not per axis: {0.2, 0.1} is about 0.22 long,
    // below 0.25, so it counts as rest. Beyond that the length is rescaled, (0.625 - 0.25) / 0.75
    // = 0.5, and capped at 1, so {1, 1} with length 1.41 comes out as 0.707 on both axes.
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {{0.2f, 0.1f}, {0, 0}},    // resting drift
        {{0.25f, 0}, {0, 0}},      // the edge of the dead zone is still rest
        {{0.625f, 0}, {0.5f, 0}},  // the rest of the range is stretched back
        {{0, -1}, {0, -1}},
        {{0.6f, 0.8f}, {0.6f, 0.8f}},          // full tilt diagonally keeps its direction
        {{1, 1}, {0.70710677f, 0.70710677f}},  // corners of square gates clamp to the circle
    };
    for (const Case& c : cases) {
        Vec2 v = ApplyDeadZone(c.stick);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.stick.x << "," << c.stick.y;
    }
    // The single-axis form uses the same zone and scale and keeps the sign.
    EXPECT_FLOAT_EQ(ApplyDeadZone(-0.625f), -0.5f);
    EXPECT_FLOAT_EQ(ApplyDeadZone(0.1f), 0);
    // The 16-bit range is lopsided: dividing -32768 by 32767 would land just past -1, but both
    // ends must give exactly full tilt.
    EXPECT_FLOAT_EQ(AxisValue(-32768), -1);
    EXPECT_FLOAT_EQ(AxisValue(32767), 1);

    // The second argument of StickDirections is the set of directions held so far. Pressing takes
    // more tilt than staying pressed, so a stick resting near the threshold does not flicker
    // between the two.
    const uint32_t right = Bit(VirtualButton::Right), up = Bit(VirtualButton::Up);
    EXPECT_EQ(StickDirections({0.7f, 0}, 0), right);       // 0.6 after the dead zone
    EXPECT_EQ(StickDirections({0.55f, 0}, 0), 0u);         // 0.4: not enough to press...
    EXPECT_EQ(StickDirections({0.55f, 0}, right), right);  // ...but enough to stay pressed
    EXPECT_EQ(StickDirections({0.45f, 0}, right), 0u);     // 0.27: let go
    EXPECT_EQ(StickDirections({0.7f, 0.7f}, 0), right | up);
    EXPECT_EQ(StickDirections({0, -0.9f}, 0), Bit(VirtualButton::Down));
    // Triggers have the same kind of gap: 0.55 does not press one but keeps a pressed one held.
    EXPECT_TRUE(TriggerHeld(0.7f, false));
    EXPECT_FALSE(TriggerHeld(0.55f, false));
    EXPECT_TRUE(TriggerHeld(0.55f, true));
    // One pad button may feed several virtual buttons, returned together as a bit mask.
    EXPECT_EQ(ButtonTargets(PadButton::A), Bit(VirtualButton::Action0) | Bit(VirtualButton::Confirm));
    EXPECT_EQ(ButtonTargets(PadButton::B), Bit(VirtualButton::Action1) | Bit(VirtualButton::Back));
    EXPECT_EQ(TriggerTargets(PadAxis::TriggerLeft), Bit(VirtualButton::Action1));
}

// The SDL side: events pushed into SDL's queue reach listeners and become input state, with window
// coordinates turned into bottom-up pixels.
TEST_F(InputTest, SdlEventsArePumpedForwardedAndTranslated) {
    // Must come before the video subsystem starts, because SDL picks its driver at that point.
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // no real display from the tests
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("input test", 0, 0, 640, 480, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Frame();  // drain the window's own start-up events
    std::vector<Uint32> seen;
    // The lambda holds a reference to the local seen, so the listener has to be removed before
    // this test returns.
    int listener = SdlEvents::AddListener([&](const SDL_Event& e) { seen.push_back(e.type); });

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&e);
    // SDL_Event is a union. Clearing it keeps the key event's bytes from being read as mouse
    // fields.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 30;
    e.button.y = 0;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    // The whole-number y stays 0, so the -2 expected below can come from nowhere but the precise
    // field.
    e.wheel.preciseY = -2;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.windowID = SDL_GetWindowID(window);
    // The id is not 0 on purpose: the finger becomes button 0 by being the first one down, not by
    // its id.
    e.tfinger.fingerId = 5;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    Frame();

    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // SDL numbers the right button 3; here it is 1, with the left at 0.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the first finger is mouse button 0";
    ASSERT_EQ(Input::PointerEventCount(), 2);
    // The window is 480 high and SDL's y runs down from the top, so y = 0 becomes 480 - 1 - 0 =
    // 479. Finger positions are fractions of the window: 0.5 * 640 = 320 across and 0.25 * 480 =
    // 120 down, giving 480 - 1 - 120 = 359.
    EXPECT_EQ(Input::GetPointerEvent(0).position, Vec2(30, 479));
    EXPECT_EQ(Input::GetPointerEvent(1).position, Vec2(320, 359));
    EXPECT_EQ(Input::MousePosition(), Vec2(320, 359));
    EXPECT_EQ(Input::MouseScrollDelta(), Vec2(0, -2));
    EXPECT_EQ(seen.size(), 4u);

    // No key-up or button-up is pushed, so the releases seen below come from the focus loss alone.
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space)) << "losing focus lets go of held keys";
    EXPECT_FALSE(Input::GetMouseButton(1));

    SdlEvents::RemoveListener(listener);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Alt+Return is the window's full-screen switch: its Return presses nothing (no key, no Confirm), while
// the window's listener still hears it. A plain Return does press.
TEST_F(InputTest, AltReturnReachesTheWindowButPressesNothing) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("input test", 0, 0, 640, 480, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    Frame();
    int shortcuts = 0;
    // Counts the events that qualify, adding 1 for each true result.
    int listener =
        SdlEvents::AddListener([&](const SDL_Event& e) { shortcuts += SdlEvents::IsFullScreenShortcut(e); });
    auto push = [](Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    };
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode code;
        KeyCode key;
    };
    // Both Return keys are tried, since either one can press Confirm.
    for (const Case& c : {Case{SDLK_RETURN, SDL_SCANCODE_RETURN, KeyCode::Return},
                          Case{SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter}}) {
        shortcuts = 0;
        push(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
        push(SDL_KEYDOWN, c.sym, c.code, KMOD_LALT);
        Frame();
        // Alt's own key-down is not a shortcut, so the two events pushed count as one.
        EXPECT_EQ(shortcuts, 1);
        EXPECT_TRUE(Input::GetKey(KeyCode::LeftAlt));
        EXPECT_FALSE(Input::GetKeyDown(c.key)) << c.sym;
        EXPECT_FALSE(Input::GetButtonDown(VirtualButton::Confirm)) << c.sym;
        push(SDL_KEYUP, c.sym, c.code, KMOD_LALT);
        push(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE);
        Frame();
        EXPECT_FALSE(Input::GetKeyUp(c.key)) << "the release of a Return that never went down";
        push(SDL_KEYDOWN, c.sym, c.code, KMOD_NONE);
        Frame();
        // Still 1: neither the Alt+Return release nor the plain Return counts as the shortcut.
        EXPECT_EQ(shortcuts, 1);
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << c.sym;
        EXPECT_TRUE(Input::GetButtonDown(VirtualButton::Confirm)) << c.sym;
        // Lets go of Confirm before the next case. If it stayed held, the second key would join as
        // another source and give no down edge.
        push(SDL_KEYUP, c.sym, c.code, KMOD_NONE);
        Frame();
    }
    SdlEvents::RemoveListener(listener);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Real frames in a window vary in length; a replay must run on the same lengths to play out the same.
TEST(InputRecordingTimes, AWindowedRecordingKeepsEachFramesLengthAndItsReplayRunsOnThem) {
    InputState::Reset();
    World world;
    InputSystem input;
    Options o;  // not headless
    o.frameTime = 1.0 / 60;
    std::string error;
    ASSERT_TRUE(input.Start(world, o, error)) << error;
    EXPECT_DOUBLE_EQ(input.FrameTime(0.25), 0.25) << "neither recording nor replaying: as measured";
    input.StartRecording();
    // Lengths such as 1.0 / 30 have no exact short decimal form, so they catch text written with
    // too few digits.
    const std::vector<double> measured = {0.0166712, 0.021, 1.0 / 30, 0.0159999999};
    // FrameTime comes first: it notes the measured length while recording and returns the length
    // the frame is to run on.
    for (double m : measured) world.Frame(input.FrameTime(m));
    input.StopRecording();
    EXPECT_EQ(input.Recording().frameTimes, measured);

    InputRecording loaded;
    ASSERT_TRUE(loaded.FromText(input.Recording().ToText(), "r", error)) << error;
    EXPECT_EQ(loaded.frameTimes, measured) << "the text keeps every bit";
    input.StartReplay(loaded);
    std::vector<double> played;
    for (int f = 0; f < 6; ++f) {
        // The measured 0.5 is ignored during a replay. The four recorded lengths come back in
        // order, and the two frames after them fall back to the fixed o.frameTime.
        played.push_back(input.FrameTime(0.5));
        world.Frame(played.back());
    }
    EXPECT_EQ(played,
              (std::vector<double>{measured[0], measured[1], measured[2], measured[3], 1.0 / 60, 1.0 / 60}));
    // A recording made headless has no lengths: in a window it runs on the fixed one, as headless.
    input.StartReplay(InputRecording{});
    EXPECT_DOUBLE_EQ(input.FrameTime(0.5), 1.0 / 60);
    input.Stop();
    InputState::Reset();
}

// A pad plugged in while the game runs (SDL's virtual joystick stands in for one) drives the virtual
// buttons through its buttons, stick and trigger, and lets go of them when it is pulled out.
TEST(InputPads, HotPluggedPadDrivesVirtualButtons) {
    InputState::Reset();
    World world;
    InputSystem input;
    Options o;  // not headless: pads are on
    std::string error;
    ASSERT_TRUE(input.Start(world, o, error)) << error;
    // Start succeeds even without controller support, so SDL itself is asked whether the subsystem
    // is running.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game-controller support here";
    auto frame = [&] { world.Frame(1.0 / 60); };

    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Shifting 1 by the count and subtracting 1 sets one low bit per button, declaring that the
    // pad has them all. The axis mask works the same way: 6 axes give 63.
    d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    d.name = "Test pad";
    int index = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(index, 0) << SDL_GetError();
    // This handle belongs to the test and is used to move the virtual controls. The engine finds
    // the pad on its own, during the next frame.
    SDL_Joystick* j = SDL_JoystickOpen(index);
    ASSERT_NE(j, nullptr);
    frame();
    EXPECT_EQ(input.PadCount(), 1);

    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    frame();
    EXPECT_TRUE(Input::GetButtonDown(VirtualButton::Action0));
    EXPECT_TRUE(Input::GetButtonDown(VirtualButton::Confirm));
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 0);
    frame();
    EXPECT_TRUE(Input::GetButtonUp(VirtualButton::Action0));

    // 6000 / 32767 is about 0.18, under the 0.25 dead zone. The 26000 used next is about 0.79, or
    // 0.72 after rescaling, which is enough to press Right.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 6000);  // drift inside the dead zone
    frame();
    EXPECT_FALSE(Input::GetButton(VirtualButton::Right));
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 26000);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
    frame();
    EXPECT_TRUE(Input::GetButtonDown(VirtualButton::Right));
    EXPECT_TRUE(Input::GetButtonDown(VirtualButton::Action1));

    // Stick and trigger are still pushed when the pad goes away, so the releases checked below
    // must come from the removal itself.
    SDL_JoystickClose(j);
    SDL_JoystickDetachVirtual(index);
    frame();
    EXPECT_EQ(input.PadCount(), 0);
    EXPECT_TRUE(Input::GetButtonUp(VirtualButton::Action1)) << "a pad pulled out lets go of what it held";
    EXPECT_FALSE(Input::GetButton(VirtualButton::Right));
    input.Stop();
    InputState::Reset();
}

TEST(InputRecordingText, AByteOrderMarkIsReadAndAFolderOrPipeIsRefused) {
    InputRecording plain, marked;
    std::string error;
    ASSERT_TRUE(plain.FromText("3 key_down Space\n5 key_up Space\n", "plain.replay", error)) << error;
    // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
    // so the 3 would become part of it.
    ASSERT_TRUE(
        marked.FromText("\xEF\xBB\xBF"
                        "3 key_down Space\n5 key_up Space\n",
                        "marked.replay", error))
        << error;
    EXPECT_EQ(marked.events, plain.events);
    // Only at the very start: elsewhere it is no frame number.
    EXPECT_FALSE(
        marked.FromText("3 key_down Space\n\xEF\xBB\xBF"
                        "5 key_up Space\n",
                        "late.replay", error));
    EXPECT_NE(error.find("late.replay:2:"), std::string::npos) << error;

    // A folder or a pipe given as the replay is no empty recording: it is refused at once.
    TestSupport::TempDir dir;
    std::filesystem::create_directories(dir.File("folder.replay"));
    // Opening a pipe for reading normally waits for a writer, and none exists here. Load must look
    // at the kind of file before opening it, or this test would hang.
    ASSERT_EQ(::mkfifo(dir.File("pipe.replay").c_str(), 0644), 0);
    for (const char* name : {"folder.replay", "pipe.replay"}) {
        InputRecording r;
        // As with bad text, a refused file must leave the events already in the recording
        // untouched.
        r.events.push_back({7, InputEvent::Key(KeyCode::A, true)});
        EXPECT_FALSE(r.Load(dir.File(name), error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        EXPECT_EQ(r.events.size(), 1u);
    }
}
