#pragma once
// The platform side of sound. Real runs mix through SDL_mixer, one channel per voice, with each voice's
// level the source volume times its group chain. Headless runs (and runs without a sound device) use a
// silent device that opens nothing but keeps the same time: voices advance by each frame's real time,
// non-looping ones end at their clip's length, and every start is written to a log tests can read.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/App/Options.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/World.h"
#include "Engine/Data/Asset.h"

namespace Engine {

class AudioClip;
class AudioMixerGroup;
class AudioSource;

// One start of a sound, as the log keeps it.
struct AudioPlayRecord {
    std::string clip;   // the clip's name
    std::string group;  // the output group's path; empty for none
    double time = 0;    // audio clock (real seconds since the world started) when it started
    float volume = 0;   // source volume × one-shot scale, before the groups
};

class AudioSystem final : public WorldSystem {
public:
    static constexpr int VoiceLimit = 64;
    static constexpr size_t LogLimit = 4096;  // older starts are forgotten past this

    AudioSystem();
    ~AudioSystem() override;
    static AudioSystem* Current();
    // After a scene load: frees the decoded samples of clips the scene does not use and no voice plays.
    static void ReleaseUnused(const std::function<bool(const Asset&)>& used);

    bool Start(World& world, const Options& options, std::string& error);
    void Stop();
    void BeginFrame() override;

    // The game's windowed run: the sound device (and SDL_mixer with the codec libraries it brings) opens
    // once the first frame is on screen, not before it. Voices keep time meanwhile and sound from then.
    void OpenDeviceAfterFirstFrame() { _deviceLater = true; }
    bool IsSilent() const { return _silent; }
    double Now() const { return _now; }
    const std::vector<AudioPlayRecord>& PlayLog() const { return _log; }
    void ClearPlayLog() { _log.clear(); }
    int ActiveVoiceCount() const;

    // ---- used by AudioSource ----
    void PlaySource(AudioSource& source, double delay);
    void PlayOneShot(AudioSource& source, AudioClip* clip, float volumeScale);
    void PlayDetached(AudioClip* clip, float volume);
    void PauseSource(const AudioSource& source, bool paused);
    void StopSource(const AudioSource& source);
    bool IsSourcePlaying(const AudioSource& source) const;
    float SourceTime(const AudioSource& source) const;
    // The level the source's clip reaches the output at: volume × group chain × listener volume.
    float SourceGain(const AudioSource& source) const;

private:
    friend class AudioClip;
    struct Voice {
        bool active = false;
        bool started = false;  // false while a delayed start waits
        bool mainVoice = false;
        bool loop = false;
        bool ignorePause = false;
        bool paused = false;
        ObjectId source;  // none for detached sounds
        ObjectId clipId;
        const AudioMixerGroup* group = nullptr;
        float scale = 1;  // one-shot scale, or the detached sound's volume
        double delay = 0;
        double time = 0;
        double length = 0;
        uint64_t order = 0;    // start order, for stealing the oldest
        int channelState = 0;  // 0 off, 1 playing, 2 paused
        int sdlVolume = -1;
    };

    Voice* Acquire();
    Voice* MainVoice(const AudioSource& s);
    const Voice* MainVoice(const AudioSource& s) const;
    void Begin(Voice& v, AudioSource* source, AudioClip* clip, float scale, double delay, bool mainVoice);
    void OnStarted(Voice& v, int index);
    void End(Voice& v, int index, bool halt);
    void Sync(Voice& v, int index);
    float BaseVolume(const Voice& v) const;
    float Gain(const Voice& v) const;
    bool Held(const Voice& v) const;
    void OpenDevice();

    World* _world = nullptr;
    bool _started = false;
    bool _silent = true;
    bool _mixerOpen = false;
    bool _deviceLater = false;    // asked for
    bool _deviceWaiting = false;  // still to open, after the first frame
    double _now = 0;
    uint64_t _order = 0;
    std::array<Voice, VoiceLimit> _voices{};
    std::vector<AudioPlayRecord> _log;
    std::vector<ObjectId> _decodedClips;
    int _musicVoice = -1;  // the voice that plays a streamed clip (SDL_mixer streams one at a time)
    bool _warnedFull = false;
};

}  // namespace Engine
