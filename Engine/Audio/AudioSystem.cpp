/*
 * Plays clips through SDL_mixer but times them on its own clock, so the game behaves the same
 * without a sound device. Play calls take a voice from a fixed array through Acquire and fill it
 * in Begin; BeginFrame advances the voices, ends or wraps them, and has Sync bring the device in
 * line. A voice's array index is also its SDL channel, except for the one voice that holds the
 * music stream. The clips' device copies are made and freed here too, and Stop frees them before
 * it closes the mixer.
 */
#include "Engine/Audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cmath>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Data/Files.h"

namespace Engine {

namespace {
AudioSystem* g_current = nullptr;
// Mirrors the system's _mixerOpen for AudioClip, which decodes only while this is true.
bool g_mixerOpen = false;

// Off has not been handed to the device yet; None was refused by it or lost the music stream, and
// only keeps time. Sync starts a voice only from Off, so None lasts until the voice is ended and
// reused.
enum ChannelState { ChannelOff = 0, ChannelPlaying = 1, ChannelPaused = 2, ChannelNone = 3 };
constexpr double Tolerance = 1e-9;  // frame times summed in doubles land a hair either side

// SDL_mixer is opened by hand when the sound device opens: as the distributions build it, it links
// FluidSynth, libmodplug, FLAC, mpg123 and Opus, which bring GLib and some thirty libraries more, about
// 8 ms and 8 MiB that a launch would otherwise pay before `main`, whatever the game plays.
struct MixerLibrary {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
};
MixerLibrary mix;

// Once per process; false with the loader's reason when the library or one of its functions is missing.
bool LoadMixer(std::string& why) {
    // The outcome is remembered, so opening the device again neither repeats the load nor loses
    // the reason for a failure.
    static bool tried = false, loaded = false;
    static std::string failure;
    if (tried) {
        why = failure;
        return loaded;
    }
    tried = true;
    // RTLD_NOW resolves the library's symbols here, so an unresolved one fails now, with a
    // message, and not in the middle of play. The handle is not kept: the library stays loaded
    // until the process ends.
    void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* e = dlerror();
        why = failure = e ? e : "libSDL2_mixer-2.0.so.0 cannot be loaded";
        return false;
    }
    bool ok = true;
    // Casts each address to the type SDL_mixer's header declares, and keeps only the first missing
    // name for the message.
    auto get = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        if (!fn && ok) {
            ok = false;
            failure = std::string("libSDL2_mixer-2.0.so.0 has no ") + name;
        }
    };
    get(mix.OpenAudio, "Mix_OpenAudio");
    get(mix.CloseAudio, "Mix_CloseAudio");
    get(mix.Init, "Mix_Init");
    get(mix.Quit, "Mix_Quit");
    get(mix.AllocateChannels, "Mix_AllocateChannels");
    get(mix.LoadMUS, "Mix_LoadMUS");
    get(mix.LoadWAV_RW, "Mix_LoadWAV_RW");
    get(mix.FreeMusic, "Mix_FreeMusic");
    get(mix.FreeChunk, "Mix_FreeChunk");
    get(mix.PlayMusic, "Mix_PlayMusic");
    get(mix.PlayChannelTimed, "Mix_PlayChannelTimed");
    get(mix.HaltMusic, "Mix_HaltMusic");
    get(mix.HaltChannel, "Mix_HaltChannel");
    get(mix.PauseMusic, "Mix_PauseMusic");
    get(mix.ResumeMusic, "Mix_ResumeMusic");
    get(mix.Pause, "Mix_Pause");
    get(mix.Resume, "Mix_Resume");
    get(mix.VolumeMusic, "Mix_VolumeMusic");
    get(mix.Volume, "Mix_Volume");
    loaded = ok;
    why = failure;
    return loaded;
}
}  // namespace

// ---- the clip's device copy ----

AudioClip::~AudioClip() {
    UnloadAudioData();
}

// Length alone does not decide: a clip made from bytes has no path to stream from, so it is
// decoded whole however long it is.
bool AudioClip::Streams() const {
    return !_path.empty() && Length() > StreamedAbove;
}

bool AudioClip::LoadAudioData() {
    if (_decoded) return true;
    if (!g_mixerOpen) return true;  // the silent device plays no samples
    // A failure is remembered, so a sound played again and again does not read its file and warn
    // each time.
    if (_decodeFailed) return false;
    if (Streams()) {
        // Music plays from its file as it goes: a whole song decoded for the device is megabytes.
        Mix_Music* music = mix.LoadMUS(_path.c_str());
        if (!music) {
            _decodeFailed = true;
            // Mix_GetError is a macro for SDL_GetError, so it needs no entry in `mix`.
            Log::Warning(_shownName + ": cannot be played (" + Mix_GetError() + "); it plays nothing");
            return false;
        }
        _decoded = music;
        // Lets ReleaseUnused and Stop find the copy. An id is kept, not a pointer, because the
        // clip may be destroyed first.
        if (g_current) g_current->_decodedClips.push_back(Id());
        return true;
    }
    // A clip from a file keeps only its header until it plays: the samples are read now.
    std::vector<uint8_t> read;
    if (_file.empty() && !_path.empty() && !Files::ReadAllBytes(_path, read)) {
        _decodeFailed = true;
        Log::Warning(_shownName + ": cannot be read; it plays nothing");
        return false;
    }
    // Refers to whichever buffer has the bytes, without copying them. LoadWAV_RW closes `rw` (the
    // 1) and decodes everything at once, so a local buffer may go when the function returns.
    const std::vector<uint8_t>& bytes = _file.empty() ? read : _file;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? mix.LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        _decodeFailed = true;
        Log::Warning(_shownName + ": cannot be decoded (" + Mix_GetError() + "); it plays nothing");
        return false;
    }
    _decoded = chunk;
    if (g_current) g_current->_decodedClips.push_back(Id());
    return true;
}

// Streams must answer as it did at loading, since it alone tells which type _decoded points to.
void AudioClip::UnloadAudioData() {
    if (!_decoded) return;
    if (Streams())
        mix.FreeMusic(static_cast<Mix_Music*>(_decoded));
    else
        mix.FreeChunk(static_cast<Mix_Chunk*>(_decoded));
    _decoded = nullptr;
}

// ---- the system ----

AudioSystem::AudioSystem() {
    _log.reserve(LogLimit);
}

AudioSystem::~AudioSystem() {
    Stop();
}

AudioSystem* AudioSystem::Current() {
    return g_current;
}

// Gives true in every case: a headless run, or one whose device does not open, goes on with voices
// timed and logged but unheard.
bool AudioSystem::Start(World& world, const Options& options, std::string&) {
    _world = &world;
    _now = world.clock().realTime;
    _silent = true;
    _deviceWaiting = false;
    if (!options.headless) {
        if (_deviceLater)
            _deviceWaiting = true;
        else
            OpenDevice();
    }
    world.AddSystem(this);
    _started = true;
    g_current = this;
    return true;
}

// Each step needs the one before it: the library, SDL's audio, then the device. _silent turns
// false only when all three succeed.
void AudioSystem::OpenDevice() {
    _deviceWaiting = false;
    // No sound device is no reason to stop the game: it runs silently and says so.
    std::string why;
    if (!LoadMixer(why)) {
        Log::Warning("no sound (SDL_mixer cannot be loaded: " + why + ")");
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no sound (audio cannot start: ") + SDL_GetError() + ")");
    } else if (mix.OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("no sound (the sound device cannot be opened: ") + Mix_GetError() + ")");
        // Balances the SDL_InitSubSystem above, since Stop does so only when the mixer is open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        mix.Init(MIX_INIT_OGG);  // without it Ogg clips report that they cannot be decoded
        // One channel per voice, so that a voice's index can serve as its channel number.
        mix.AllocateChannels(VoiceLimit);
        _mixerOpen = g_mixerOpen = true;
        _silent = false;
    }
}

// Keeps clips that a voice plays, that `used` accepts or that were made from bytes. The others are
// decoded again from their file at the next play. Ids whose clip no longer exists just leave the
// list.
void AudioSystem::ReleaseUnused(const std::function<bool(const Asset&)>& used) {
    AudioSystem* a = g_current;
    if (!a) return;
    auto& list = a->_decodedClips;
    for (size_t i = 0; i < list.size();) {
        auto* clip = dynamic_cast<AudioClip*>(Object::Resolve(list[i]));
        bool playing = false;
        for (const Voice& v : a->_voices)
            if (v.active && v.clipId == list[i]) playing = true;
        // Music that goes on into the next scene keeps its samples.
        if (clip && (playing || used(*clip) || clip->_path.empty())) {
            ++i;
            continue;
        }
        if (clip) clip->UnloadAudioData();
        // No step forward after an erase: the next id has moved into place i.
        list.erase(list.begin() + static_cast<ptrdiff_t>(i));
    }
}

void AudioSystem::Stop() {
    // AudioModule calls Stop and then destroys the system, whose destructor calls it again; the
    // second call ends here.
    if (!_started) return;
    for (int i = 0; i < VoiceLimit; ++i)
        if (_voices[static_cast<size_t>(i)].active) End(_voices[static_cast<size_t>(i)], i, true);
    if (_mixerOpen) {
        // Clips that ran out on our clock may still be sounding without an active voice, so every
        // channel is halted. The copies are then freed while the mixer is still open.
        mix.HaltChannel(-1);
        mix.HaltMusic();
        _musicVoice = -1;
        for (ObjectId id : _decodedClips)
            if (auto* c = dynamic_cast<AudioClip*>(Object::Resolve(id))) c->UnloadAudioData();
        _decodedClips.clear();
        mix.CloseAudio();
        mix.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _mixerOpen = g_mixerOpen = false;
    }
    if (_world) _world->RemoveSystem(this);
    _world = nullptr;
    _started = false;
    // A system started later may have become the current one, and must stay so.
    if (g_current == this) g_current = nullptr;
}

// Counts paused voices and those waiting for a delayed start too.
int AudioSystem::ActiveVoiceCount() const {
    int n = 0;
    for (const Voice& v : _voices)
        if (v.active) ++n;
    return n;
}

bool AudioSystem::Held(const Voice& v) const {
    return v.paused || (AudioListener::IsPaused() && !v.ignorePause);
}

// The level before group and listener: a source at 0.5 playing a one-shot at scale 0.5 gives 0.25.
// A destroyed source gives 0, while a sound that never had one uses its scale alone.
float AudioSystem::BaseVolume(const Voice& v) const {
    if (v.source == ObjectId{}) return v.scale;
    auto* s = static_cast<AudioSource*>(Object::Resolve(v.source));
    return s ? s->volume * v.scale : 0.f;
}

float AudioSystem::Gain(const Voice& v) const {
    return BaseVolume(v) * (v.group ? v.group->EffectiveGain() : 1.f) * AudioListener::Volume();
}

void AudioSystem::BeginFrame() {
    if (!_world) return;
    // Frame 2 begins once frame 1 is presented; voices started before sound from here.
    if (_deviceWaiting && _world->clock().frameCount >= 2) OpenDevice();
    const double dt = _world->clock().unscaledDeltaTime;
    _now = _world->clock().realTime;
    for (int i = 0; i < VoiceLimit; ++i) {
        Voice& v = _voices[static_cast<size_t>(i)];
        if (!v.active) continue;
        if (v.source != ObjectId{}) {
            auto* s = static_cast<AudioSource*>(Object::Resolve(v.source));
            // Voices hold their source by id, so a source destroyed without a Stop shows up here
            // as nullptr.
            if (!s) {
                End(v, i, true);
                continue;
            }
            v.ignorePause = s->ignoreListenerPause;
            // One-shots stay unlooped, whatever the source says.
            if (v.mainVoice) v.loop = s->loop;
        }
        // A held voice skips the clock below, so its position and its remaining delay both stand
        // still.
        if (Held(v)) {
            Sync(v, i);
            continue;
        }
        if (!v.started) {
            // With a delay of 0.05 and frames of 0.02 the third frame leaves -0.01, so the clip
            // starts 0.01 seconds in and does not lose the part of the frame already gone.
            v.delay -= dt;
            if (v.delay > Tolerance) continue;
            v.time = std::max(0.0, -v.delay);  // the part of this frame it has been playing
            v.delay = 0;
            OnStarted(v, i);
        } else {
            v.time += dt;
        }
        // A loop of 0.5 seconds that reaches 0.51 goes on from 0.01. A length of zero ends the
        // voice even when it loops, which also keeps fmod from dividing by zero.
        if (v.time + Tolerance >= v.length) {
            if (!v.loop || v.length <= 0) {
                End(v, i, false);
                continue;
            }
            v.time = std::fmod(v.time, v.length);
        }
        Sync(v, i);
    }
}

// The voice given is not marked active yet; Begin does that, so it must follow before the next
// Acquire, which could otherwise give out the same voice.
AudioSystem::Voice* AudioSystem::Acquire() {
    for (Voice& v : _voices)
        if (!v.active) return &v;
    // Full: the oldest one-shot gives way, else the oldest clip that does not loop.
    Voice* pick = nullptr;
    for (Voice& v : _voices)
        if (!v.mainVoice && (!pick || v.order < pick->order)) pick = &v;
    if (!pick)
        for (Voice& v : _voices)
            if (!v.loop && (!pick || v.order < pick->order)) pick = &v;
    if (!pick) {
        if (!_warnedFull) Log::Warning("more than 64 looping sounds at once; new sounds are dropped");
        _warnedFull = true;
        return nullptr;
    }
    End(*pick, static_cast<int>(pick - _voices.data()), true);
    return pick;
}

// A source has at most one main voice, since PlaySource reuses it; one-shots are passed over.
AudioSystem::Voice* AudioSystem::MainVoice(const AudioSource& s) {
    for (Voice& v : _voices)
        if (v.active && v.mainVoice && v.source == s.Id()) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::MainVoice(const AudioSource& s) const {
    return const_cast<AudioSystem*>(this)->MainVoice(s);
}

void AudioSystem::Begin(Voice& v, AudioSource* source, AudioClip* clip, float scale, double delay,
                        bool mainVoice) {
    int index = static_cast<int>(&v - _voices.data());
    // A restart arrives with the source's voice still active. End halts it and the reset puts
    // channelState back to Off, so the Sync below starts the device from the clip's beginning.
    if (v.active) End(v, index, true);
    v = Voice{};
    v.active = true;
    v.mainVoice = mainVoice;
    v.loop = mainVoice && source && source->loop;
    v.source = source ? source->Id() : ObjectId{};
    v.clipId = clip->Id();
    v.group = source ? source->OutputGroup() : nullptr;
    v.ignorePause = source ? source->ignoreListenerPause : false;
    v.scale = scale;
    v.delay = delay;
    v.length = clip->Length();
    // A growing number, so Acquire finds the oldest voice by the smallest one.
    v.order = ++_order;
    // Starts at once, not in the next BeginFrame. The fields above must be set by now, because
    // OnStarted logs from them.
    if (delay <= Tolerance) {
        v.delay = 0;
        OnStarted(v, index);
    }
    Sync(v, index);
}

void AudioSystem::OnStarted(Voice& v, int) {
    v.started = true;
    auto* clip = static_cast<AudioClip*>(Object::Resolve(v.clipId));
    // Drops the older half when full, so the shift of the remaining records comes once in many
    // plays and not at each one.
    if (_log.size() >= LogLimit) _log.erase(_log.begin(), _log.begin() + LogLimit / 2);
    AudioPlayRecord& r = _log.emplace_back();
    r.clip = clip ? clip->Name() : std::string();
    r.group = v.group ? v.group->Path() : std::string();
    // Takes off the part of the frame already played, so a start between two frames is logged at
    // its due time.
    r.time = _now - v.time;
    // Without the group's and the listener's gain, unlike SourceGain.
    r.volume = BaseVolume(v);
}

void AudioSystem::End(Voice& v, int index, bool halt) {
    // A voice in state Off or None has nothing of its own on the device, and a halt could cut off
    // the tail of an earlier clip on that channel.
    bool onDevice = v.channelState == ChannelPlaying || v.channelState == ChannelPaused;
    if (_mixerOpen && halt && onDevice) {
        if (index == _musicVoice)
            mix.HaltMusic();
        else
            mix.HaltChannel(index);
    }
    if (index == _musicVoice) _musicVoice = -1;
    // A clip that ran out on our clock finishes its last few milliseconds on the device by itself.
    v = Voice{};
}

// Compares what the voice should do with channelState and calls the device only for a difference,
// so it can be repeated freely. Without an open mixer it leaves the state at Off, and the voice
// can still start once the device opens.
void AudioSystem::Sync(Voice& v, int index) {
    if (!_mixerOpen) return;
    bool run = v.started && !Held(v);
    // Taken before the stream can change hands below, so the volume step at the end asks
    // _musicVoice again.
    const bool music = index == _musicVoice;
    if (run && v.channelState == ChannelOff) {
        auto* clip = static_cast<AudioClip*>(Object::Resolve(v.clipId));
        bool loaded = clip && clip->LoadAudioData() && clip->DecodedData();
        if (loaded && clip->Streams()) {
            // One song streams at a time: a newer one takes the stream, the older keeps time silently.
            if (_musicVoice >= 0) _voices[static_cast<size_t>(_musicVoice)].channelState = ChannelNone;
            // SDL_mixer takes -1 as repeating without end and 0 as playing once.
            if (mix.PlayMusic(static_cast<Mix_Music*>(clip->DecodedData()), v.loop ? -1 : 0) < 0) {
                _musicVoice = -1;
                v.channelState = ChannelNone;
                return;
            }
            _musicVoice = index;
        } else if (!loaded || mix.PlayChannelTimed(index, static_cast<Mix_Chunk*>(clip->DecodedData()),
                                                   v.loop ? -1 : 0, -1) < 0) {
            v.channelState = ChannelNone;  // keeps time, plays nothing
            return;
        }
        v.channelState = ChannelPlaying;
        // No level equals -1, so the volume is set below in any case; the channel still has that
        // of the sound it played before.
        v.sdlVolume = -1;
    } else if (run && v.channelState == ChannelPaused) {
        if (music)
            mix.ResumeMusic();
        else
            mix.Resume(index);
        v.channelState = ChannelPlaying;
    } else if (!run && v.channelState == ChannelPlaying) {
        if (music)
            mix.PauseMusic();
        else
            mix.Pause(index);
        v.channelState = ChannelPaused;
    }
    if (v.channelState == ChannelPlaying || v.channelState == ChannelPaused) {
        // A gain of 0.5 gives 64 of SDL's 128. Group boosts can lift the gain above 1, which is
        // cut here.
        int level = static_cast<int>(std::lround(std::clamp(Gain(v), 0.f, 1.f) * MIX_MAX_VOLUME));
        if (level != v.sdlVolume) {
            if (index == _musicVoice)
                mix.VolumeMusic(level);
            else
                mix.Volume(index, level);
            v.sdlVolume = level;
        }
    }
}

void AudioSystem::PlaySource(AudioSource& source, double delay) {
    if (!source.clip) return;
    // Playing again restarts the source's own voice, so it needs no free one and pushes out no
    // other sound.
    Voice* v = MainVoice(source);
    if (!v) v = Acquire();
    if (!v) return;
    Begin(*v, &source, source.clip, 1, delay, true);
}

void AudioSystem::PlayOneShot(AudioSource& source, AudioClip* clip, float volumeScale) {
    if (!clip) return;
    if (Voice* v = Acquire()) Begin(*v, &source, clip, volumeScale, 0, false);
}

void AudioSystem::PlayDetached(AudioClip* clip, float volume) {
    if (!clip) return;
    if (Voice* v = Acquire()) Begin(*v, nullptr, clip, volume, 0, false);
}

// Reaches the source's one-shots as well as its clip. With no active voice nothing happens, so
// unpausing does not start a clip.
void AudioSystem::PauseSource(const AudioSource& source, bool paused) {
    for (int i = 0; i < VoiceLimit; ++i) {
        Voice& v = _voices[static_cast<size_t>(i)];
        if (v.active && v.source == source.Id()) {
            v.paused = paused;
            Sync(v, i);
        }
    }
}

void AudioSystem::StopSource(const AudioSource& source) {
    for (int i = 0; i < VoiceLimit; ++i) {
        Voice& v = _voices[static_cast<size_t>(i)];
        if (v.active && v.source == source.Id()) End(v, i, true);
    }
}

// Only the source's own pause counts: a voice held by the listener pause still gives true, and
// one-shots are not considered.
bool AudioSystem::IsSourcePlaying(const AudioSource& source) const {
    const Voice* v = MainVoice(source);
    return v && !v->paused;
}

// Gives 0 during a delayed start too, since the position moves only once the delay has run out.
float AudioSystem::SourceTime(const AudioSource& source) const {
    const Voice* v = MainVoice(source);
    return v ? static_cast<float>(v->time) : 0.f;
}

}  // namespace Engine

namespace Engine {
// The gain before Sync limits it to 1, worked out the same way on a silent device; 0 when the
// source's clip has no voice.
float AudioSystem::SourceGain(const AudioSource& source) const {
    const Voice* v = MainVoice(source);
    return v ? Gain(*v) : 0.f;
}
}  // namespace Engine
