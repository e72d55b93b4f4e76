/*
 * Checks clip parsing, mixer volumes, playback timing and scene loading, mostly with a headless
 * audio system. Its fixture shares one world, audio system, mixer and half-second clip. Tests move
 * time on by calling world.Frame in steps of 1/60 s, so positions and start times can be worked
 * out from frame counts, while the play log and voice count show what started and what still
 * sounds. Two builders make WAV and Ogg bytes in memory for the parsing and scene tests. The
 * AudioDevice tests use SDL's dummy driver and compare the sources with SDL_mixer's own channel
 * state.
 */
#include <SDL_mixer.h>
#include <SDL_timer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Files.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;

namespace {

// Both children sit under Master at 0 dB, a gain of 1, so a test changes the result just by what
// it sets. The exposed names map to full group paths. The scene test writes the same text to disk
// as a mixer file.
constexpr const char* MixerText = R"({
  "groups": [ { "name": "Master", "volume": 0, "children": [
      { "name": "Sounds", "volume": 0 },
      { "name": "Music", "volume": 0 } ] } ],
  "exposed": { "SoundsVolume": "Master/Sounds", "MusicVolume": "Master/Music" }
})";

// Members are destroyed in reverse order, so the world outlives the audio system that was started
// on it.
class AudioTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so tests may use the mixer and the clip
    // without checking them.
    void SetUp() override {
        Options o;
        o.headless = true;
        std::string error;
        ASSERT_TRUE(audio.Start(world, o, error)) << error;
        ASSERT_TRUE(mixer.FromJsonText(MixerText, "Mixers/Test.json", error)) << error;
        half = AudioClip::MakeSilent("TestHalfSecond", 0.5f);
    }
    void TearDown() override {
        // The listener pause is static and would carry over into the next test if one ended while
        // paused.
        AudioListener::SetPaused(false);
        audio.Stop();
    }
    // Thirty frames make 0.5 s, exactly the length of the shared clip; the timing tests are built
    // on this.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60);
    }
    // The source keeps a pointer to the fixture's mixer. The group may be given as a bare name or
    // a full path: the tests pass both "Sounds" and "Master/Sounds" and expect the path
    // "Master/Sounds" in the log.
    AudioSource* Source(AudioClip* c, const char* group = "") {
        AudioSource* s = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        s->clip = c;
        s->mixer = &mixer;
        s->outputGroup = group;
        return s;
    }

    World world;
    AudioSystem audio;
    AudioMixer mixer;
    AudioClip* half = nullptr;
};

// Builds a 44-byte header followed by zeroed samples. Wav(1, 22050, 16, 11025) has 11025 * 1 * 16
// / 8 = 22050 data bytes at 22050 bytes per second, so it lasts 0.5 s.
std::vector<uint8_t> Wav(int channels, int rate, int bits, int frames, int format = 1) {
    std::vector<uint8_t> f(44 + static_cast<size_t>(frames * channels * bits / 8));
    // Writes the low n bytes of v, lowest first, because RIFF numbers are little-endian.
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f[at + i] = uint8_t(v >> (8 * i));
    };
    std::memcpy(&f[0], "RIFF", 4);
    // The RIFF size leaves out the 8 bytes of the tag and the size field itself.
    put(4, uint32_t(f.size() - 8), 4);
    std::memcpy(&f[8], "WAVEfmt ", 8);
    put(16, 16, 4);
    // Format 1 is integer PCM and 3 is floating point; the tests pass 2, ADPCM, to get a file that
    // must be refused.
    put(20, uint32_t(format), 2);
    put(22, uint32_t(channels), 2);
    put(24, uint32_t(rate), 4);
    put(28, uint32_t(rate * channels * bits / 8), 4);
    put(32, uint32_t(channels * bits / 8), 2);
    put(34, uint32_t(bits), 2);
    std::memcpy(&f[36], "data", 4);
    put(40, uint32_t(f.size() - 44), 4);
    return f;
}

// The two ends of an Ogg Vorbis stream: the identification page and a last page with the sample count.
std::vector<uint8_t> OggHeaderAndTail(int channels, int rate, uint64_t samples) {
    std::vector<uint8_t> f;
    // A page header is 27 bytes, 6 + 8 + 12 + 1, then one length byte per segment. With a single
    // length byte the packet must stay below 255 bytes, since 255 means that the packet goes on in
    // another segment.
    auto page = [&](uint64_t granule, std::vector<uint8_t> packet) {
        const uint8_t head[6] = {'O', 'g', 'g', 'S', 0, 0};
        f.insert(f.end(), head, head + 6);
        for (int i = 0; i < 8; ++i) f.push_back(uint8_t(granule >> (8 * i)));
        f.insert(f.end(), 12, 0);  // serial, sequence, checksum
        // An empty packet gives a page with no segments, which is enough for a last page that is
        // read just for its sample count.
        f.push_back(packet.empty() ? 0 : 1);
        if (!packet.empty()) f.push_back(uint8_t(packet.size()));
        f.insert(f.end(), packet.begin(), packet.end());
    };
    // Packet type 1, the word "vorbis" and four version bytes put the channel count at offset 11
    // and the rate at offset 12. The resize to 30 bytes fills the remaining fields with zeros.
    std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, uint8_t(channels)};
    for (int i = 0; i < 4; ++i) id.push_back(uint8_t(rate >> (8 * i)));
    id.resize(30, 0);
    page(0, id);
    // The granule position of the last page is the stream's total sample count, so 441000 samples
    // at 44100 Hz must read as 10 s.
    page(samples, {});
    return f;
}

}  // namespace

// A group's gain is 10^(dB / 20), multiplied by its parent's gain and the source's volume. With
// both groups at about -6.02 dB the result is 0.5 * 0.5 = 0.25, and -20 dB gives 0.1.
TEST_F(AudioTest, GroupVolumesAreDecibelsMultipliedDownTheTree) {
    AudioMixerGroup* groups[4] = {};
    // The match includes the named group itself and everything below it, parent first and children
    // in file order. The later checks by index rest on this order.
    ASSERT_EQ(mixer.FindMatchingGroups("Master", groups, 4), 3);
    EXPECT_EQ(groups[0]->Path(), "Master");
    EXPECT_EQ(groups[1]->Path(), "Master/Sounds");
    EXPECT_EQ(groups[2]->Path(), "Master/Music");
    EXPECT_EQ(mixer.FindMatchingGroups("Music", groups, 4), 1);
    EXPECT_EQ(mixer.FindMatchingGroups("Mast", groups, 4), 0) << "whole names only";

    struct Case {
        float master, sounds, sourceVolume, expected;
    };
    const float half = 20 * std::log10(0.5f);
    const Case cases[] = {
        {0, 0, 1, 1},           {0, -80, 1, 0},     {-80, 0, 1, 0},  // the parent silences its children
        {0, -100, 1, 0},        {half, 0, 1, 0.5f}, {half, half, 1, 0.25f},
        {0, half, 0.5f, 0.25f}, {0, -20, 1, 0.1f},
    };
    // The local constant hides the fixture's clip of the same name, hence this->half.
    AudioSource* s = Source(this->half, "Master/Sounds");
    s->loop = true;
    s->Play();
    // No frame runs inside the loop, so the gain has to follow changes to the groups and the
    // source at once.
    for (const Case& c : cases) {
        groups[0] = mixer.FindGroup("Master");
        groups[0]->SetVolumeDecibels(c.master);
        ASSERT_TRUE(mixer.SetFloat("SoundsVolume", c.sounds));
        s->volume = c.sourceVolume;
        // The tolerance also proves that -80 dB is cut to silence: the plain formula would give
        // 0.0001, ten times more than the 1e-5 allowed.
        EXPECT_NEAR(audio.SourceGain(*s), c.expected, 1e-5f) << c.master << " dB, " << c.sounds << " dB";
    }
    // Starts at a value that no check expects, so a GetFloat that returned true without writing
    // would be noticed.
    float db = 1;
    EXPECT_TRUE(mixer.GetFloat("SoundsVolume", db));
    EXPECT_FLOAT_EQ(db, -20);
    // Clearing drops the -20 dB left by the last case and brings back the 0 dB from the mixer
    // text.
    EXPECT_TRUE(mixer.ClearFloat("SoundsVolume"));
    EXPECT_TRUE(mixer.GetFloat("SoundsVolume", db));
    EXPECT_FLOAT_EQ(db, 0);
    EXPECT_FALSE(mixer.SetFloat("Volume", 0));
    EXPECT_FALSE(mixer.GetFloat("Volume", db));
}

// Each text breaks one rule, and the error must hold the fragment that leads to the spot: the
// file, the group or the parameter. The number 1e300 is valid JSON but does not fit a float.
TEST(AudioMixerFile, BadDataNamesTheFileAndField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"[1]", "Mixers/Bad.json: top level"},
        {"{\"groups\": []}", "field \"groups\""},
        {"{\"groups\": [{\"volume\": 0}]}", "groups[0], field \"name\""},
        {"{\"groups\": [{\"name\": \"Master\", \"volume\": \"loud\"}]}",
         "group \"Master\", field \"volume\""},
        {"{\"groups\": [{\"name\": \"Master\", \"volume\": 1e300}]}", "group \"Master\", field \"volume\""},
        {"{\"groups\": [{\"name\": \"Master\", \"children\": [{\"name\": \"A\", \"pitch\": 1}]}]}",
         "group \"Master\", children[0]: unknown field \"pitch\""},
        {"{\"groups\": [{\"name\": \"Master\"}], \"exposed\": {\"MusicVolume\": \"Master/Music\"}}",
         "exposed parameter \"MusicVolume\": no group \"Master/Music\""},
        {"{\"groups\": [{\"name\": \"Master\"}], \"group\": 1}", "unknown field \"group\""},
        {"{\"groups\": ", "not valid JSON"},
    };
    for (const Case& c : cases) {
        AudioMixer m;
        std::string error;
        EXPECT_FALSE(m.FromJsonText(c.text, "Mixers/Bad.json", error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
        // A failed load leaves the mixer empty, even when the groups were fine and the error came
        // later, as with the exposed parameter that names a missing group.
        EXPECT_TRUE(m.Groups().empty());
    }
}

TEST_F(AudioTest, DelayedPlayStartsAfterItsDelayOnTheAudioClock) {
    Frames(3);
    // The delay counts from this moment, three frames in, so a start time measured from zero would
    // not pass.
    double asked = audio.Now();
    AudioSource* s = Source(half, "Sounds");
    s->PlayDelayed(0.5f);
    EXPECT_TRUE(s->IsPlaying()) << "a source waiting to start counts as playing";
    Time::SetTimeScale(0.25f);  // the game's time scale does not stretch sounds
    // 29 frames are 0.483 s, just short of the delay; the next one reaches 0.5 s. At a time scale
    // of 0.25 on the audio clock the sound would still be far from starting.
    Frames(29);
    EXPECT_TRUE(audio.PlayLog().empty());
    EXPECT_FLOAT_EQ(s->Time(), 0);
    Frames(1);
    // An ASSERT, because the next line indexes the log.
    ASSERT_EQ(audio.PlayLog().size(), 1u);
    const AudioPlayRecord& r = audio.PlayLog()[0];
    EXPECT_EQ(r.clip, "TestHalfSecond");
    EXPECT_EQ(r.group, "Master/Sounds");
    EXPECT_NEAR(r.time, asked + 0.5, 1e-6);
    Frames(6);
    EXPECT_NEAR(s->Time(), 0.1f, 1e-5f);
    // The time scale is static, so it is put back for the tests that follow.
    Time::SetTimeScale(1);
}

// The half-second clip ends on frame 30, when the source that does not loop stops and its position
// returns to 0. The looping one wraps: after 42 frames, 0.7 s, it stands at 0.7 - 0.5 = 0.2 s.
TEST_F(AudioTest, ClipEndsAtItsLengthUnlessItLoops) {
    EXPECT_FLOAT_EQ(half->Length(), 0.5f);
    AudioSource* once = Source(half);
    AudioSource* looped = Source(half);
    looped->loop = true;
    once->Play();
    looped->Play();
    Frames(29);
    EXPECT_TRUE(once->IsPlaying());
    Frames(1);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_FLOAT_EQ(once->Time(), 0);
    EXPECT_TRUE(looped->IsPlaying());
    Frames(12);
    EXPECT_NEAR(looped->Time(), 0.2f, 1e-5f);
    EXPECT_EQ(audio.PlayLog().size(), 2u) << "a loop is one start";
}

// Ten frames play, twenty pass while paused and five more play, so the position is 15 / 60 s and
// not 35 / 60.
TEST_F(AudioTest, PauseKeepsThePositionAndStopForgetsIt) {
    AudioSource* s = Source(half);
    s->loop = true;
    s->Play();
    Frames(10);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    Frames(20);
    EXPECT_NEAR(s->Time(), 10 / 60.f, 1e-5f);
    s->UnPause();
    Frames(5);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 15 / 60.f, 1e-5f);
    s->Play();  // from the start again
    EXPECT_FLOAT_EQ(s->Time(), 0);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    // UnPause resumes a paused sound but does not start a stopped one.
    s->UnPause();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    AudioSource* game = Source(half, "Sounds");
    AudioSource* ui = Source(half, "Sounds");
    AudioSource* later = Source(half);
    game->loop = ui->loop = true;
    // This source runs through all 18 frames up to the check, 0.3 s, while the other is held at
    // the 0.1 s it had reached after six.
    ui->ignoreListenerPause = true;
    game->Play();
    ui->Play();
    Frames(6);
    AudioListener::SetPaused(true);
    // The delay is three frames long, so without the listener pause this sound would start well
    // within the twelve frames that follow.
    later->PlayDelayed(0.05f);
    Frames(12);
    EXPECT_NEAR(game->Time(), 0.1f, 1e-5f);
    EXPECT_NEAR(ui->Time(), 0.3f, 1e-5f);
    EXPECT_TRUE(game->IsPlaying()) << "held by the listener, not paused itself";
    EXPECT_EQ(audio.PlayLog().size(), 2u) << "a delayed start waits while the listener is paused";
    AudioListener::SetPaused(false);
    // Three frames bring the held source from 0.1 to 0.15 s and are enough for the delayed one to
    // start, the third entry in the log.
    Frames(3);
    EXPECT_NEAR(game->Time(), 0.15f, 1e-5f);
    EXPECT_EQ(audio.PlayLog().size(), 3u);
}

TEST_F(AudioTest, OneShotsAndDetachedSoundsAreLoggedWithGroupAndVolume) {
    // The source has no clip of its own; a one-shot brings the clip it plays.
    AudioSource* s = Source(nullptr, "Sounds");
    s->volume = 0.8f;
    s->PlayOneShot(half, 0.5f);
    s->PlayOneShot(half, 1);
    AudioSource::PlayClipAtPoint(half, {1, 2, 0}, 0.3f);
    // No frame has run yet: one-shots and detached sounds enter the log as soon as they are asked
    // for.
    ASSERT_EQ(audio.PlayLog().size(), 3u);
    // The logged volume is the source's times the one-shot's, 0.8 * 0.5 = 0.4. The detached sound
    // has no source volume or group, so it keeps its own 0.3 and an empty group.
    EXPECT_FLOAT_EQ(audio.PlayLog()[0].volume, 0.4f);
    EXPECT_EQ(audio.PlayLog()[0].group, "Master/Sounds");
    EXPECT_FLOAT_EQ(audio.PlayLog()[2].volume, 0.3f);
    EXPECT_EQ(audio.PlayLog()[2].group, "");
    EXPECT_EQ(audio.ActiveVoiceCount(), 3);
    s->Stop();  // takes its one-shots along
    // Stopping removes both one-shots of this source but not the detached sound, which ends by
    // itself after its 30 frames.
    EXPECT_EQ(audio.ActiveVoiceCount(), 1);
    Frames(30);
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);
}

TEST_F(AudioTest, SourceFollowsItsObjectsActivity) {
    GameObject* go = world.CreateObject("Music");
    // Inactive before the component is added, so that the clip and the loop flag are set by the
    // time activation starts the sound.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = half;
    s->loop = true;
    go->SetActive(true);  // plays on becoming active
    EXPECT_TRUE(s->IsPlaying());
    Frames(2);
    go->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    go->SetActive(true);
    world.Destroy(go);
    // The voice of a destroyed object must be gone after the next frame, although the sound loops
    // and would never end by itself.
    Frames(1);
    EXPECT_EQ(audio.ActiveVoiceCount(), 0);
}

TEST_F(AudioTest, MissingClipPlaysNothingAndIsReportedOnce) {
    std::vector<std::string> warnings;
    // The sink refers to the local list, so the old one is put back before any ASSERT can leave
    // the test.
    auto old = Log::SetSink([&](Log::Level, const std::string& m) { warnings.push_back(m); });
    EXPECT_EQ(AudioClip::Find("NoSuchSoundAnywhere"), nullptr);
    EXPECT_EQ(AudioClip::Find("NoSuchSoundAnywhere"), nullptr);
    Log::SetSink(std::move(old));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("NoSuchSoundAnywhere"), std::string::npos);

    // A null clip must be harmless by every way of playing: no voice, no log entry and no crash.
    AudioSource* s = Source(AudioClip::Find("NoSuchSoundAnywhere"));
    s->Play();
    s->PlayOneShot(nullptr);
    AudioSource::PlayClipAtPoint(nullptr, {});
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(audio.PlayLog().empty());
}

// Length is frames divided by rate, whatever the sample size: 12000 frames at 48000 Hz are 0.25 s
// in 32-bit float stereo too.
TEST(AudioClipHeader, LengthAndFormatFromTheFile) {
    struct Case {
        std::vector<uint8_t> bytes;
        int frequency, channels;
        float length;
    };
    const Case cases[] = {
        {Wav(1, 22050, 16, 11025), 22050, 1, 0.5f},           {Wav(2, 44100, 16, 88200), 44100, 2, 2.f},
        {Wav(2, 48000, 32, 12000, 3), 48000, 2, 0.25f},       {Wav(1, 8000, 8, 8000), 8000, 1, 1.f},
        {OggHeaderAndTail(2, 44100, 441000), 44100, 2, 10.f},
    };
    for (const Case& c : cases) {
        AudioClip clip;
        std::string error;
        // The Ogg bytes are also passed under a .wav name, so the format has to be told from the
        // content and not from the extension.
        ASSERT_TRUE(AudioClip::FromBytes(c.bytes, "Sounds/T.wav", clip, error)) << error;
        EXPECT_EQ(clip.Frequency(), c.frequency);
        EXPECT_EQ(clip.Channels(), c.channels);
        EXPECT_FLOAT_EQ(clip.Length(), c.length);
    }

    std::vector<uint8_t> cut = Wav(1, 22050, 16, 100);
    // Thirty bytes end inside the format chunk, whose 16 bytes start at offset 20, so the file is
    // recognised as WAV and then found too short.
    cut.resize(30);
    std::vector<uint8_t> adpcm = Wav(1, 22050, 4, 100, 2);
    // The last entry is as long as a valid Ogg sample but filled with 'x', so it is refused for
    // its content and not for its size.
    const std::pair<std::vector<uint8_t>, const char*> bad[] = {
        {{'O', 'g', 'g'}, "not a WAV file"},
        {cut, "cut short"},
        {adpcm, "sample format 2 is not supported"},
        {std::vector<uint8_t>(OggHeaderAndTail(2, 44100, 1).size(), 'x'), "not a WAV file"},
    };
    for (const auto& [bytes, expected] : bad) {
        AudioClip clip;
        std::string error;
        EXPECT_FALSE(AudioClip::FromBytes(bytes, "Sounds/Bad.wav", clip, error));
        EXPECT_NE(error.find("Sounds/Bad.wav: "), std::string::npos) << error;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

// The real path on SDL's dummy driver: the mixer opens, clips decode and channels play, while the
// clock and the log behave as on the silent device.
TEST(AudioDevice, MixesThroughSdlMixerChannels) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real sound card from the tests
    World world;
    AudioSystem audio;
    Options o;  // not headless
    std::string error;
    ASSERT_TRUE(audio.Start(world, o, error));
    if (audio.IsSilent()) GTEST_SKIP() << "no audio driver here";
    // SDL_mixer marks a channel paused with SDL's tick count, which reads 0 in the first millisecond.
    SDL_Delay(2);
    AudioClip* clip = AudioClip::MakeSilent("TestDeviceClip", 0.25f);
    // Loaded by hand here, before any play, to test decoding apart from the mixing.
    EXPECT_TRUE(clip->LoadAudioData());
    EXPECT_TRUE(clip->IsAudioDataLoaded());
    AudioSource* s = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->Play();
    // Channel -1 asks SDL_mixer for the count over all channels, so this also shows that nothing
    // else is playing.
    EXPECT_EQ(Mix_Playing(-1), 1);
    s->Pause();
    EXPECT_EQ(Mix_Paused(-1), 1);
    s->UnPause();
    for (int i = 0; i < 20; ++i) world.Frame(1.0 / 60);
    // No frame ran before or during the pause, so 20 frames count: 0.333 s less one pass of the
    // 0.25 s clip leaves 0.083 s.
    EXPECT_NEAR(s->Time(), 20 / 60.f - clip->Length(), 1e-5f);
    s->Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(audio.PlayLog().size(), 1u);
    audio.Stop();
    EXPECT_FALSE(clip->IsAudioDataLoaded()) << "decoded data goes with the device";
}

// The game's windowed run opens the device once its first frame is on screen: a sound started before
// keeps time silently and then sounds, with the same clock and log as if the device had been open.
TEST(AudioDevice, OpensAfterTheFirstFrameWhenAskedAndPlaysWhatStartedBefore) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Options o;  // not headless
    std::string error;
    {
        // A first system that opens its device at once tells whether a driver exists. The one
        // under test starts silent in any case, so it could not tell a late device from a missing
        // one. The probe is stopped and gone before the real test begins.
        World probeWorld;
        AudioSystem probe;
        ASSERT_TRUE(probe.Start(probeWorld, o, error));
        bool silent = probe.IsSilent();
        probe.Stop();
        if (silent) GTEST_SKIP() << "no audio driver here";
    }
    World world;
    AudioSystem audio;
    // Has to be asked for before Start, which would otherwise open the device.
    audio.OpenDeviceAfterFirstFrame();
    ASSERT_TRUE(audio.Start(world, o, error));
    EXPECT_TRUE(audio.IsSilent()) << "nothing opened before the first frame";
    AudioClip* clip = AudioClip::MakeSilent("TestLateDeviceClip", 1.0f);
    AudioSource* s = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->Play();
    world.Frame(1.0 / 60);
    EXPECT_TRUE(audio.IsSilent()) << "frame 1 is drawn before the device opens";
    EXPECT_FALSE(clip->IsAudioDataLoaded());
    world.Frame(1.0 / 60);
    ASSERT_FALSE(audio.IsSilent()) << "open from frame 2";
    EXPECT_EQ(Mix_Playing(-1), 1) << "the sound started before the device plays on a channel";
    EXPECT_TRUE(clip->IsAudioDataLoaded());
    EXPECT_TRUE(s->IsPlaying());
    // Both frames count, the silent one and the one in which the device opened, so the move to a
    // channel does not restart the sound or log a second play.
    EXPECT_NEAR(s->Time(), 2 / 60.f, 1e-5f);
    EXPECT_EQ(audio.PlayLog().size(), 1u);
    s->Stop();
    audio.Stop();
}

// The game's own sounds and mixer, as the synthesiser tool rendered them.
TEST(AudioAssets, TheGamesSoundsAndMixerLoad) {
    const std::string root = ROTRUNNER_SOURCE_ASSETS;
    const char* sounds[] = {"Jump", "ExtraJump", "FlipUp", "FlipDown", "Dive",  "Land", "Coin",
                            "Hit",  "Death",     "Orb",    "Bounce",   "Click", "Theme"};
    for (const char* name : sounds) {
        std::string text;
        ASSERT_TRUE(Files::ReadAllText(root + "/Sounds/" + name + ".wav", text)) << name;
        AudioClip clip;
        std::string error;
        ASSERT_TRUE(AudioClip::FromBytes({text.begin(), text.end()}, name, clip, error)) << error;
        EXPECT_EQ(clip.Frequency(), 22050) << name;
        EXPECT_EQ(clip.Channels(), 1) << name;
        EXPECT_GT(clip.Length(), 0.02f) << name;
        // The theme is music and may last up to 40 s; the effects must stay below 2 s.
        EXPECT_LT(clip.Length(), std::string(name) == "Theme" ? 40.f : 2.f) << name;
    }
    std::string text, error;
    ASSERT_TRUE(Files::ReadAllText(root + "/Mixers/Main.json", text));
    AudioMixer m;
    ASSERT_TRUE(m.FromJsonText(text, "Mixers/Main.json", error)) << error;
    AudioMixerGroup* groups[3] = {};
    ASSERT_EQ(m.FindMatchingGroups("Master", groups, 3), 3);
    EXPECT_EQ(groups[1]->Name(), "Sounds");  // the sound group comes second
    float db = 1;
    // The values are left open; what counts is that both parameters are exposed under these names.
    EXPECT_TRUE(m.GetFloat("MusicVolume", db) && m.GetFloat("SoundsVolume", db));
}

// Sounds and mixers named in scene data, loaded from an asset folder.
TEST(AudioData, SceneSourcesLoadTheirClipAndGroupAndPlayOnLoad) {
    TestSupport::TempDir dir;
    // The asset database is static, so it is cleared before the test and after it to keep assets
    // from passing between tests.
    AssetDatabase::Clear();
    AssetDatabase::SetRoot(dir.Path());
    std::vector<uint8_t> beep = Wav(1, 22050, 16, 22050);
    dir.Write("Sounds/Beep.wav", std::string(beep.begin(), beep.end()));
    // Sixteen bytes with the RIFF and WAVE tags but no format chunk, so the file is taken for a
    // WAV before it fails.
    dir.Write("Sounds/Broken.wav", "RIFF....WAVEjunk");
    dir.Write("Mixers/M.json", MixerText);
    // Scene data names assets without folder or extension: "Beep" is Sounds/Beep.wav and "M" is
    // Mixers/M.json.
    dir.Write("Scenes/Level.json", R"({"objects": [{"name": "Music", "components": [
        {"component": "AudioSource", "clip": "Beep", "mixer": "M", "outputGroup": "Music", "loop": true}]}]})");
    dir.Write("Scenes/Missing.json", R"({"objects": [{"name": "Music", "components": [
        {"component": "AudioSource", "clip": "Nope"}]}]})");
    dir.Write("Scenes/Broken.json", R"({"objects": [{"name": "Music", "components": [
        {"component": "AudioSource", "clip": "Broken"}]}]})");

    World world;
    world.SetSceneLoader(&AssetDatabase::BuildScene);
    AudioSystem audio;
    Options o;
    o.headless = true;
    std::string error;
    // Audio starts before the scene loads, so that the source that plays on load finds a running
    // system.
    ASSERT_TRUE(audio.Start(world, o, error));
    ASSERT_TRUE(world.LoadSceneNow("Level", error)) << error;
    ASSERT_EQ(audio.PlayLog().size(), 1u) << "plays on load";
    EXPECT_EQ(audio.PlayLog()[0].clip, "Beep");
    EXPECT_EQ(audio.PlayLog()[0].group, "Master/Music");
    auto* source = world.Find("Music")->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(source->clip->Length(), 1.f);
    // Changing the mixer that the scene loaded must silence its source, which shows that the
    // source is really tied to the Music group.
    EXPECT_TRUE(source->mixer->SetFloat("MusicVolume", -80));
    EXPECT_FLOAT_EQ(audio.SourceGain(*source), 0);

    // The error names the scene file, the field and the sound file that was looked for, so bad
    // data can be traced from the message alone.
    EXPECT_FALSE(world.LoadSceneNow("Missing", error));
    EXPECT_NE(error.find("Scenes/Missing.json"), std::string::npos) << error;
    EXPECT_NE(error.find("\"clip\""), std::string::npos) << error;
    EXPECT_NE(error.find("Sounds/Nope.wav"), std::string::npos) << error;
    EXPECT_FALSE(world.LoadSceneNow("Broken", error));
    EXPECT_NE(error.find("Sounds/Broken.wav: no format chunk"), std::string::npos) << error;

    audio.Stop();
    AssetDatabase::Clear();
}

// On a mixing device, a sound from a file keeps only its header until it plays, its samples go when a
// scene that does not use it has loaded (not while a voice still plays it), and a file gone by its first
// play is named, never a crash.
TEST(AudioDevice, SamplesComeWithThePlayAndGoWithTheScene) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestSupport::TempDir dir;
    AssetDatabase::Clear();
    AssetDatabase::SetRoot(dir.Path());
    std::vector<uint8_t> beep = Wav(1, 22050, 16, 22050);
    std::vector<uint8_t> longWav = Wav(1, 22050, 16, 22050 * 12);  // long enough to be streamed
    for (const char* name : {"Beep", "Gone"})
        dir.Write(std::string("Sounds/") + name + ".wav", std::string(beep.begin(), beep.end()));
    dir.Write("Sounds/Song.wav", std::string(longWav.begin(), longWav.end()));
    auto source = [](const char* name, const char* clip, bool loop) {
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"component": "AudioSource", "clip": ")" + clip + R"(", "loop": )" +
               (loop ? "true" : "false") + "}]}";
    };
    dir.Write("Scenes/A.json", R"({"objects": [)" + source("Beep", "Beep", false) + ", " +
                                   source("Song", "Song", true) + "]}");
    dir.Write("Scenes/B.json", R"({"objects": []})");
    World world;
    world.SetSceneLoader(&AssetDatabase::BuildScene);
    // This hook lets the database drop samples that the new scene does not use; the checks after
    // loading B depend on it.
    world.onSceneLoaded = &AssetDatabase::SceneLoaded;
    AudioSystem audio;
    Options o;
    std::string error;
    ASSERT_TRUE(audio.Start(world, o, error));
    if (audio.IsSilent()) GTEST_SKIP() << "no audio driver here";
    // Finding a clip reads its header but no samples. That also prepares the end of the test,
    // where the file vanishes while the clip is still known.
    AudioClip* gone = AudioClip::Find("Gone");
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(gone->IsAudioDataLoaded());
    ASSERT_TRUE(world.LoadSceneNow("A", error)) << error;
    AudioClip* beepClip = AudioClip::Find("Beep");
    AudioClip* song = AudioClip::Find("Song");
    EXPECT_TRUE(beepClip->IsAudioDataLoaded() && song->IsAudioDataLoaded()) << "decoded when they played";
    EXPECT_FALSE(beepClip->Streams());
    ASSERT_TRUE(song->Streams());
    // SDL_mixer plays streamed music apart from its channels, so the song is counted here and the
    // beep below.
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "the song plays from its file";
    EXPECT_EQ(Mix_Playing(-1), 1) << "the beep on a channel";
    auto* songSource = world.Find("Song")->GetComponent<AudioSource>();
    songSource->Pause();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    songSource->UnPause();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    // Stopped so that no voice holds the beep's samples when scene B loads.
    world.Find("Beep")->GetComponent<AudioSource>()->Stop();
    // The song's voice is kept across the load, as music that goes on into the next scene.
    world.DontDestroyOnLoad(world.Find("Song"));
    ASSERT_TRUE(world.LoadSceneNow("B", error)) << error;
    EXPECT_FALSE(beepClip->IsAudioDataLoaded()) << "B does not use it and nothing plays it";
    EXPECT_TRUE(song->IsAudioDataLoaded()) << "still playing";
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    songSource->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    TestSupport::LogCapture log;
    std::filesystem::remove(dir.File("Sounds/Gone.wav"));
    // The header was read earlier, so the clip still exists; loading its samples returns false and
    // logs the path.
    EXPECT_FALSE(gone->LoadAudioData());
    EXPECT_NE(log.All().find("Sounds/Gone.wav"), std::string::npos) << log.All();
    audio.Stop();
    AssetDatabase::Clear();
}
