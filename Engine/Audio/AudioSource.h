#pragma once
// A sound player on a scene object, and the listener's global pause.
//
// Sources keep time on the audio clock, which is real time: the game's time scale does not slow sounds.
// Pausing the listener holds every source except those that ignore the listener pause (interface
// sounds while the game is paused); a held source keeps its position, and a delayed start waits too.
#include <string>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Engine {

class AudioClip;
class AudioMixer;
class AudioMixerGroup;

class AudioSource : public Component {
    RR_TYPE(AudioSource)
public:
    AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = true;  // plays when the component becomes enabled and active
    AudioMixer* mixer = nullptr;
    std::string outputGroup;  // a group of `mixer` by path or name; empty plays straight to the output
    bool ignoreListenerPause = false;

    // Plays the clip from its start (restarting it if it plays).
    void Play();
    // The same, after `seconds` on the audio clock.
    void PlayDelayed(float seconds);
    // Holds the clip where it is; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Stops the clip and the source's one-shot sounds.
    void Stop();
    // Playing or waiting for a delayed start; false while paused and after a non-looping clip ended.
    bool IsPlaying() const;
    // Seconds into the clip.
    float Time() const;

    // Plays `clip` once over whatever the source plays, at volume × volumeScale, through the same group.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);
    // A sound that belongs to no object and plays to its end (positions are not heard in 2D).
    static void PlayClipAtPoint(AudioClip* clip, Vec3 position, float volume = 1);

    // The group this source plays through: the one set in code, else `outputGroup` of `mixer`.
    AudioMixerGroup* OutputGroup() const;
    void SetOutputGroup(AudioMixerGroup* group);

    void OnEnable() override;
    void OnDisable() override;

private:
    mutable AudioMixerGroup* _group = nullptr;
    mutable bool _groupResolved = false;
};

class AudioListener {
public:
    static void SetPaused(bool paused);
    static bool IsPaused();
    // Master gain over everything, 0..1.
    static void SetVolume(float gain);
    static float Volume();
};

}  // namespace Engine
