#include "Scripts/Core/AudioManager.h"

#include <cmath>
#include <string>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Render/Window.h"
#include "Scripts/Player/GameSettings.h"

namespace Core {

RR_REGISTER(AudioManager, Engine::Behaviour) {
    RR_FIELD(audioMixer);
    RR_FIELD(bgmSource);
}

namespace {
// The music starts a moment after the scene, once the stage is on screen.
constexpr float MusicStartDelay = 0.5f;
constexpr float FadeStep = 0.05f;
constexpr float FadeInterval = 0.1f;
// A one-shot object outlives its clip by this much.
constexpr float OneShotLinger = 0.5f;
}  // namespace

float AudioManager::Remap01ToDB(float x) {
    if (x <= 0) x = 0.0001f;
    return 20.f * std::log10(x);
}

void AudioManager::Awake() {
    _groupSound = nullptr;
    if (audioMixer) {
        // Master, sounds, music: the mixer's order of the groups under "Master".
        Engine::AudioMixerGroup* groups[3] = {};
        int n = audioMixer->FindMatchingGroups("Master", groups, 3);
        if (n >= 2) _groupSound = groups[1];
    }
    _lastPlayTimeDict.clear();
    if (audioMixer) {
        audioMixer->SetFloat("MusicVolume", Remap01ToDB(Player::GameSettings::MusicVolume()));
        audioMixer->SetFloat("SoundsVolume", Remap01ToDB(Player::GameSettings::SoundsVolume()));
    }
}

void AudioManager::Start() {
    _started = true;
    if (Engine::AudioSource* s = bgmSource.Get()) s->PlayDelayed(MusicStartDelay);
}

Engine::AudioClip* AudioManager::BGM() const {
    Engine::AudioSource* s = bgmSource.Get();
    return s ? s->clip : nullptr;
}

void AudioManager::Update() {
    // Every frame: the option and the focus both change, and a mute must never outlast either.
    const bool muted = !Engine::Window::HasFocus() && Player::GameSettings::MuteOnFocusLoss();
    Engine::AudioListener::SetVolume(muted ? 0.f : 1.f);
}

void AudioManager::SetBGM(Engine::AudioClip* clip) {
    Engine::AudioSource* s = bgmSource.Get();
    if (!s || s->clip == clip) return;
    s->clip = clip;
    // A stage's music is handed over while the scene is being built; its delayed start on the first
    // frame plays it. Playing it here as well would be heard for half a second and then start over.
    if (_started) s->Play();
}

void AudioManager::PlaySound(Engine::AudioClip* clip, Engine::Vec3 position, float volume,
                             bool ignoreTimeScale, float delay) {
    if (!clip) return;
    Engine::World* w = gameObject()->world();
    if (!w) return;
    Engine::GameObject* go = w->CreateObject("OneAudio<" + clip->Name() + ">");
    go->transform().SetPosition(position);
    auto* source = go->AddComponent<Engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->SetOutputGroup(_groupSound);
    source->volume = volume;
    source->ignoreListenerPause = ignoreTimeScale;
    source->PlayDelayed(delay);
    // Counted from the call, so a delayed sound is not cut off before it ends.
    w->Destroy(go, (delay > 0 ? delay : 0) + clip->Length() + OneShotLinger);
}

void AudioManager::PlaySoundNotFrequently(Engine::AudioClip* clip, float minInterval, Engine::Vec3 position,
                                          float volume, bool ignoreTimeScale) {
    if (!clip) return;
    const float now = Engine::Time::GameTime();
    auto it = _lastPlayTimeDict.find(clip);
    if (it != _lastPlayTimeDict.end() && now - it->second < minInterval) return;
    PlaySound(clip, position, volume, ignoreTimeScale, 0);
    _lastPlayTimeDict[clip] = now;
}

void AudioManager::StopBGM() {
    if (Engine::AudioSource* s = bgmSource.Get()) s->Pause();
}

void AudioManager::FadeMuteBGM() {
    if (_fade) StopRoutine(_fade);
    _fade = StartRoutine(FadeMute());
}

void AudioManager::VocalBGM() {
    if (Engine::AudioSource* s = bgmSource.Get()) s->volume = 1;
}

// 1, 0.95, ..., 0.05 in float steps: the twenty-first value falls just below 0 and ends the fade, so
// the music stays at 0.05 until something sets its volume again.
Engine::Routine AudioManager::FadeMute() {
    float v = 1;
    for (;;) {
        if (Engine::AudioSource* s = bgmSource.Get()) s->volume = v;
        co_await Engine::Wait::Seconds(FadeInterval);
        v = v - FadeStep;
        if (v < 0) break;
    }
    _fade = {};
}

}  // namespace Core
