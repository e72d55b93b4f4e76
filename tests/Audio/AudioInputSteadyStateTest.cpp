// Frames with sound playing and input arriving allocate nothing once warmed up.
#include <gtest/gtest.h>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Input/InputSystem.h"
#include "tests/Support/AllocationCounter.h"

using namespace Engine;

TEST(AudioInputSteadyState, FramesAllocateNothing) {
    World world;
    AudioSystem audio;
    InputSystem input;
    Options o;
    o.headless = true;
    std::string error;
    ASSERT_TRUE(input.Start(world, o, error));
    ASSERT_TRUE(audio.Start(world, o, error));
    // The clip lasts 0.3 s, or 18 frames, so one-shots started every 4 frames overlap and several
    // voices sound at once beside the looping music.
    AudioClip* clip = AudioClip::MakeSilent("SteadyLoop", 0.3f);
    AudioSource* music = world.CreateObject("Music")->AddComponent<AudioSource>();
    music->clip = clip;
    music->loop = true;
    music->Play();
    AudioSource* sfx = world.CreateObject("Sfx")->AddComponent<AudioSource>();

    InputRecording r;
    // The events reach past the 150 frames run below, so input keeps arriving for the whole
    // measurement.
    for (uint32_t f = 0; f < 200; f += 4) {
        r.events.push_back({f, InputEvent::Key(KeyCode::Space, true)});
        r.events.push_back({f, InputEvent::Pointer(0, true, {10, 10})});
        r.events.push_back({f + 2, InputEvent::Key(KeyCode::Space, false)});
        r.events.push_back({f + 2, InputEvent::Pointer(0, false, {10, 10})});
        r.events.push_back({f + 2, InputEvent::Button(VirtualButton::Action0, true)});
        r.events.push_back({f + 3, InputEvent::Button(VirtualButton::Action0, false)});
    }
    input.StartReplay(std::move(r));
    int presses = 0;
    auto frame = [&] {
        world.Frame(1.0 / 60);
        if (Input::GetKeyDown(KeyCode::Space)) {
            ++presses;
            sfx->PlayOneShot(clip, 0.5f);
        }
    };
    for (int i = 0; i < 30; ++i) frame();
    // Counting starts after 30 frames, longer than the 18 a one-shot lasts, so the number of
    // overlapping voices has levelled off and first-time growth stays out of the count.
    size_t before = TestSupport::AllocationCount();
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0u);
    // Presses fall on frames 0, 4, up to 148, which is 148 / 4 + 1 = 38. Without this check a
    // replay that delivered nothing would pass.
    EXPECT_EQ(presses, 38);
    EXPECT_TRUE(music->IsPlaying());
    audio.Stop();
    input.Stop();
}
