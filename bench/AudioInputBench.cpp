// Per-frame costs of input and sound: an input frame with no events (the usual case), one with a few,
// the reads the game makes each frame, and a sound frame with every voice busy.
#include <benchmark/benchmark.h>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Input/InputSystem.h"

using namespace Engine;

namespace {

Options Headless() {
    Options o;
    o.headless = true;
    return o;
}

void BM_InputFrameNoEvents(benchmark::State& state) {
    World world;
    InputSystem input;
    std::string error;
    input.Start(world, Headless(), error);
    for (auto _ : state) input.BeginFrame();
    input.Stop();
}
BENCHMARK(BM_InputFrameNoEvents);

void BM_InputFrameFourEvents(benchmark::State& state) {
    World world;
    InputSystem input;
    std::string error;
    input.Start(world, Headless(), error);
    for (auto _ : state) {
        input.QueueDeviceEvent(InputEvent::Key(KeyCode::Space, true));
        input.QueueDeviceEvent(InputEvent::Key(KeyCode::Space, false));
        input.QueueDeviceEvent(InputEvent::Pointer(0, true, {5, 5}));
        input.QueueDeviceEvent(InputEvent::Pointer(0, false, {5, 5}));
        input.BeginFrame();
    }
    input.Stop();
}
BENCHMARK(BM_InputFrameFourEvents);

// What the hero's input module and the interface ask every frame.
void BM_InputReads(benchmark::State& state) {
    const KeyCode keys[] = {KeyCode::Space, KeyCode::LeftShift, KeyCode::Q, KeyCode::A};
    for (auto _ : state) {
        int n = 0;
        for (KeyCode k : keys) n += Input::GetKeyDown(k);
        n +=
            Input::GetButtonDown(VirtualButton::Action0) + Input::GetMouseButtonDown(0) + Input::AnyKeyDown();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_InputReads);

void BM_AudioFrameAllVoicesBusy(benchmark::State& state) {
    World world;
    AudioSystem audio;
    std::string error;
    audio.Start(world, Headless(), error);
    world.Frame(1.0 / 60);  // a frame time for the voices to advance by
    AudioClip* clip = AudioClip::MakeSilent("BenchLoop", 0.5f);
    for (int i = 0; i < AudioSystem::VoiceLimit; ++i) {
        AudioSource* s = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->Play();
    }
    for (auto _ : state) audio.BeginFrame();
    audio.Stop();
}
BENCHMARK(BM_AudioFrameAllVoicesBusy);

}  // namespace
