#pragma once
// The scene's one sound component: the background music, one-shot sounds through the mixer's sound
// group (each its own short-lived object), a repetition limit per clip, the music fade, and the stored
// volumes applied to the mixer on creation, and the silence while the window is in the background.
//
// The mixer's groups matching "Master" are, in order, the master, sound and music groups; it exposes
// "MusicVolume" and "SoundsVolume" in decibels.
#include <unordered_map>

#include "Engine/Core/Math.h"
#include "Engine/Core/Routine.h"
#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
}  // namespace Engine

namespace Core {

class AudioManager : public Utils::SingleBehaviour<AudioManager> {
    RR_TYPE(AudioManager)
public:
    Engine::AudioMixer* audioMixer = nullptr;
    Engine::Ref<Engine::AudioSource> bgmSource;

    // The music source's clip. Setting a different clip starts it from the beginning (before the first
    // frame it only waits for the music's delayed start); setting the current one changes nothing.
    Engine::AudioClip* BGM() const;
    void SetBGM(Engine::AudioClip* clip);

    // Plays `clip` once on a new object "OneAudio<name>" at `position`, removed 0.5 s after the clip ends.
    void PlaySound(Engine::AudioClip* clip, Engine::Vec3 position, float volume = 1,
                   bool ignoreTimeScale = false, float delay = 0);
    // The same, unless this clip was played through here less than `minInterval` scaled seconds ago.
    void PlaySoundNotFrequently(Engine::AudioClip* clip, float minInterval, Engine::Vec3 position,
                                float volume = 1, bool ignoreTimeScale = false);
    void StopBGM();
    // Lowers the music by 0.05 every 0.1 s from 1 down to 0.05; a new fade restarts from 1.
    void FadeMuteBGM();
    void VocalBGM();

    // 20 log10(x), with x at most 0 taken as 0.0001 (-80 dB).
    static float Remap01ToDB(float x);

    Engine::AudioMixerGroup* SoundGroup() const { return _groupSound; }

    void Awake() override;
    void Start() override;
    // With MuteOnFocusLoss, silent while the window is in the background.
    void Update() override;

private:
    Engine::Routine FadeMute();

    Engine::AudioMixerGroup* _groupSound = nullptr;
    std::unordered_map<const Engine::AudioClip*, float> _lastPlayTimeDict;
    Engine::RoutineHandle _fade;
    bool _started = false;  // the first frame has passed
};

}  // namespace Core
