// Timing of resumable routines and delayed named calls under the time scale.
#include <gtest/gtest.h>

#include "Engine/Core/World.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;
using TestSupport::Probe;

namespace {

// Frame counts below follow from this step: 0.1 s is 6 frames and 0.5 s is 30 at time scale 1.
constexpr double Dt = 1.0 / 60;

Probe* NewProbe(World& w, const char* name = "P") {
    GameObject* g = w.CreateObject(name);
    auto* p = g->AddComponent<Probe>();
    p->tag = name;
    return p;
}

// Runs frames until `done` or a limit; returns the frame count at which `done` first held.
int FramesUntil(World& w, const std::function<bool()>& done, int limit = 400) {
    // The frame runs before the check, so the smallest answer is 1, even if the condition held
    // beforehand. The -1 after the limit matches the "never" entries in the case tables.
    for (int i = 1; i <= limit; ++i) {
        w.Frame(Dt);
        if (done()) return i;
    }
    return -1;
}

}  // namespace

// Scaled waits count frame time times the scale: at 0.5 each frame adds 1/120 s, so 0.1 s takes 12
// frames, and at 0 nothing adds up. Real waits take 6 frames whatever the scale.
TEST(Routines, WaitsFollowTheirClockAtEveryTimeScale) {
    struct Case {
        const char* name;
        float scale;
        // A function rather than a ready awaiter, so the wait is made inside the running routine,
        // after the world and the time scale are set up.
        std::function<Wait::Awaiter()> wait;
        int expectedFrames;  // -1: never within the limit
    };
    const std::vector<Case> cases = {
        {"scaled 0.1 s at 1", 1, [] { return Wait::Seconds(0.1f); }, 6},
        {"scaled 0.1 s at 0.5", 0.5f, [] { return Wait::Seconds(0.1f); }, 12},
        {"scaled 0.1 s at 0", 0, [] { return Wait::Seconds(0.1f); }, -1},
        {"real 0.1 s at 0", 0, [] { return Wait::RealSeconds(0.1f); }, 6},
        {"real 0.1 s at 0.5", 0.5f, [] { return Wait::RealSeconds(0.1f); }, 6},
        {"zero seconds still yields", 1, [] { return Wait::Seconds(0); }, 1},
        {"next frame", 0, [] { return Wait::NextFrame(); }, 1},
        {"physics step at 1", 1, [] { return Wait::FixedStep(); }, 2},  // first frame has no full step yet
        {"physics step at 0", 0, [] { return Wait::FixedStep(); }, -1},
    };
    for (const Case& c : cases) {
        World w;
        Probe* p = NewProbe(w);
        Time::SetTimeScale(c.scale);
        bool resumed = false;
        bool ranAtOnce = false;
        // The coroutine reaches its captures through the lambda object, not through a copy of
        // them. The lambda therefore needs a name and must outlive every resumption; calling a
        // temporary one would leave the routine with dangling captures.
        auto body = [&]() -> Routine {
            ranAtOnce = true;
            co_await c.wait();
            resumed = true;
        };
        p->StartRoutine(body());
        EXPECT_TRUE(ranAtOnce) << c.name << ": a routine runs at once up to its first wait";
        EXPECT_FALSE(resumed) << c.name;
        // 100 frames are far beyond the longest finite case, 12, and keep the cases that never
        // resume short.
        EXPECT_EQ(FramesUntil(
                      w, [&] { return resumed; }, 100),
                  c.expectedFrames)
            << c.name;
    }
}

TEST(Routines, ConditionWaitsAndWaitingForAnotherRoutine) {
    World w;
    Probe* p = NewProbe(w);
    bool flag = false, innerDone = false, outerDone = false;
    auto inner = [&]() -> Routine {
        co_await Wait::Until([&] { return flag; });
        innerDone = true;
    };
    // The outer routine starts the inner one from within its own body. The inner runs up to its
    // first wait, then the outer gets the handle and waits on it.
    auto outer = [&]() -> Routine {
        RoutineHandle h = p->StartRoutine(inner());
        co_await Wait::For(h);
        outerDone = true;
    };
    p->StartRoutine(outer());
    // With the flag still false, passing frames alone must not let the condition through.
    for (int i = 0; i < 5; ++i) w.Frame(Dt);
    EXPECT_FALSE(innerDone);
    flag = true;
    w.Frame(Dt);
    EXPECT_TRUE(innerDone);
    // The outer routine is looked at one frame after the inner ends, so the test leaves open
    // whether it resumes in the same frame or the next.
    w.Frame(Dt);
    EXPECT_TRUE(outerDone);
}

// The loop has no end of its own, so the count stops growing only if the chosen action ended the
// routine. Disabling the component is the one action here that lets it go on.
TEST(Routines, EndOnStopDestroyAndDeactivateButNotOnDisable) {
    enum class How { StopHandle, StopAll, Destroy, Deactivate, Disable };
    struct Case {
        How how;
        bool keepsRunning;
    };
    for (const Case& c : {Case{How::StopHandle, false}, Case{How::StopAll, false}, Case{How::Destroy, false},
                          Case{How::Deactivate, false}, Case{How::Disable, true}}) {
        World w;
        Probe* p = NewProbe(w);
        int ticks = 0;
        auto loop = [&]() -> Routine {
            for (;;) {
                ++ticks;
                co_await Wait::NextFrame();
            }
        };
        RoutineHandle h = p->StartRoutine(loop());
        w.Frame(Dt);
        // The start gives the first tick and the frame the second, so this is 2; a routine that
        // has ended must leave it there.
        int before = ticks;
        switch (c.how) {
            case How::StopHandle:
                p->StopRoutine(h);
                break;
            case How::StopAll:
                p->StopAllRoutines();
                break;
            case How::Destroy:
                // Destruction takes effect during a later Frame, yet the routine must not tick in
                // that frame either. Nothing after the switch may use p, which is gone by then in
                // this case.
                w.Destroy(p->gameObject());
                break;
            case How::Deactivate:
                p->gameObject()->SetActive(false);
                break;
            case How::Disable:
                p->SetEnabled(false);
                break;
        }
        for (int i = 0; i < 3; ++i) w.Frame(Dt);
        EXPECT_EQ(ticks > before, c.keepsRunning) << "case " << static_cast<int>(c.how);
    }
}

TEST(Routines, ARoutineThatStopsItselfEndsAtItsNextWait) {
    World w;
    Probe* p = NewProbe(w);
    RoutineHandle self;
    int after = 0;
    auto body = [&]() -> Routine {
        // This wait comes first because self is assigned only when StartRoutine returns; without
        // it the body would stop an empty handle.
        co_await Wait::NextFrame();
        p->StopRoutine(self);
        ++after;  // still runs: the routine only ends when it next suspends
        co_await Wait::NextFrame();
        ++after;
    };
    self = p->StartRoutine(body());
    for (int i = 0; i < 4; ++i) w.Frame(Dt);
    EXPECT_EQ(after, 1);
    // The stopped routine is also removed from the world's count, not just left suspended.
    EXPECT_EQ(w.RoutineCount(), 0u);
}

// Calling body() only creates the routine; its code first runs inside StartRoutine. On an inactive
// object that gives back a handle that tests false, and not even the part before the first wait
// runs.
TEST(Routines, StartingOnAnInactiveObjectDoesNothing) {
    World w;
    Probe* p = NewProbe(w);
    p->gameObject()->SetActive(false);
    bool ran = false;
    auto body = [&]() -> Routine {
        ran = true;
        co_return;
    };
    EXPECT_FALSE(p->StartRoutine(body()));
    EXPECT_FALSE(ran);
}

// The 0.5 s delay counts scaled time: 30 frames at scale 1, 60 at 0.5, and never at 0, where the
// 120-frame limit yields -1.
TEST(DelayedCalls, RunAfterScaledDelayAndCanBeCancelledByName) {
    struct Case {
        float scale;
        int expectedFrame;
    };
    for (const Case& c : {Case{1, 30}, Case{0.5f, 60}, Case{0, -1}}) {
        World w;
        Probe* p = NewProbe(w);
        Time::SetTimeScale(c.scale);
        p->Invoke("Action_Ping", 0.5f);
        EXPECT_TRUE(p->IsInvoking("Action_Ping"));
        EXPECT_EQ(FramesUntil(
                      w, [&] { return p->pings > 0; }, 120),
                  c.expectedFrame)
            << "scale " << c.scale;
    }
    World w;
    Probe* p = NewProbe(w);
    Time::SetTimeScale(1);
    p->Invoke("Action_Ping", 0.1f);
    p->CancelInvoke("Action_Ping");
    EXPECT_FALSE(p->IsInvoking("Action_Ping"));
    // The call was due after 6 frames, so 20 are enough to show that it was cancelled.
    for (int i = 0; i < 20; ++i) w.Frame(Dt);
    EXPECT_EQ(p->pings, 0);

    p->InvokeRepeating("Action_Ping", 0.1f, 0.1f);
    for (int i = 0; i < 30; ++i) w.Frame(Dt);  // 0.5 s: calls at 0.1, 0.2, 0.3, 0.4, 0.5
    EXPECT_EQ(p->pings, 5);
}

TEST(DelayedCalls, TypedCallsRunLikeNamedOnesAndCancelEitherWay) {
    World w;
    Probe* p = NewProbe(w);
    Time::SetTimeScale(1);
    p->Invoke<&Probe::Action_Ping>(0.5f);
    EXPECT_TRUE(p->IsInvoking<&Probe::Action_Ping>());
    EXPECT_TRUE(p->IsInvoking("Action_Ping")) << "a registered function answers to its name too";
    EXPECT_EQ(FramesUntil(
                  w, [&] { return p->pings > 0; }, 120),
              30)
        << "the same frame as by name";

    // Each call is cancelled the other way from how it was made: typed by name, then named by
    // type. The count must stay at the 1 left by the first call.
    p->Invoke<&Probe::Action_Ping>(0.1f);
    p->CancelInvoke("Action_Ping");
    p->Invoke("Action_Ping", 0.1f);
    p->CancelInvoke<&Probe::Action_Ping>();
    EXPECT_FALSE(p->IsInvoking<&Probe::Action_Ping>());
    for (int i = 0; i < 20; ++i) w.Frame(Dt);
    EXPECT_EQ(p->pings, 1);

    p->InvokeRepeating<&Probe::Action_Ping>(0.1f, 0.1f);
    for (int i = 0; i < 30; ++i) w.Frame(Dt);
    // The earlier call plus five repeats in 0.5 s.
    EXPECT_EQ(p->pings, 6);
}

TEST(DelayedCalls, UnknownNamesAreReportedNotCalled) {
    World w;
    Probe* p = NewProbe(w);
    TestSupport::LogCapture log;
    // No frame runs in this test, so both reports must come from Invoke itself, not from the
    // moment the call would fall due.
    p->Invoke("Action_Nope", 0);
    p->Invoke("SetNumber", 0);  // takes an argument: cannot be called by a delayed call
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_NE(log.messages[0].find("\"Action_Nope\""), std::string::npos);
    EXPECT_FALSE(p->IsInvoking(""));
}

TEST(DelayedCalls, ADestroyedHostGetsNoCall) {
    World w;
    Probe* p = NewProbe(w);
    p->Invoke("Action_Ping", 0.1f);
    // The Ref can be asked after the object is gone, while p dangles once a frame has carried out
    // the destruction. The frames run past the 6 at which the call was due.
    Ref<Probe> ref = p;
    w.Destroy(p->gameObject());
    for (int i = 0; i < 20; ++i) w.Frame(Dt);
    EXPECT_FALSE(ref);
}
