// The audio manager over the silent sound device: music, one-shot sounds, the repetition limit, the fade
// and the stored volumes; the sounds of things coming into view and of props the hero comes close to.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/World.h"
#include "Engine/Data/Settings.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/Window.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Features/ComeIntoViewSound.h"
#include "Scripts/Features/InvisibleWhenCloseToCharacter.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/Triggers/BGMTrigger.h"
#include "Scripts/Triggers/SoundTrigger.h"
#include "tests/Support/TestSupport.h"

using Core::AudioManager;
using namespace Engine;

namespace {

// The exposed names are what the tests pass to GetFloat, and each maps to a group path. Those
// paths also appear in the play log, so renaming a group here breaks the checks for
// "Master/Sounds".
constexpr const char* MixerText = R"({
  "groups": [ { "name": "Master", "volume": 0, "children": [
      { "name": "Sounds", "volume": 0 },
      { "name": "Music", "volume": 0 } ] } ],
  "exposed": { "SoundsVolume": "Master/Sounds", "MusicVolume": "Master/Music" }
})";

// Shares one world, a headless audio system and three silent clips whose lengths the timing tests
// count on: 30 s for the songs, 0.2 s for the blip. TearDown stops the audio while the world, the
// mixer and the clips' owner objects still exist, since members are destroyed after it.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options o;
        o.headless = true;
        std::string error;
        ASSERT_TRUE(audio.Start(world, o, error)) << error;
        ASSERT_TRUE(mixer.FromJsonText(MixerText, "Mixers/Test.json", error)) << error;
        // The volumes and options go to a settings file in the temporary directory, so a test
        // starts without the values stored by the one before it.
        ASSERT_TRUE(Settings::Main().Open(dir.File("settings.json")));
        song = AudioClip::MakeSilent("TestSong", 30);
        other = AudioClip::MakeSilent("TestOtherSong", 30);
        blip = AudioClip::MakeSilent("TestBlip", 0.2f);
    }
    void TearDown() override { audio.Stop(); }

    // The manager is set up on an inactive object, so its creation step sees its fields.
    AudioManager* Make() {
        GameObject* go = world.CreateObject("Audio");
        go->SetActive(false);
        // The music source is a child of the inactive object, so it stays inactive as well until
        // the manager is switched on. With playOnAwake off, a start found in the play log comes
        // from the manager and not from the source waking up.
        music = world.CreateObject("Music", &go->transform())->AddComponent<AudioSource>();
        music->playOnAwake = false;
        music->loop = true;
        auto* m = go->AddComponent<AudioManager>();
        m->audioMixer = &mixer;
        m->bgmSource = music;
        // Activation runs the creation step, which needs the mixer and the music source. Setting
        // either field after this line would be too late for it.
        go->SetActive(true);
        return m;
    }
    // A frame is 0.01 s long, so frame counts in these tests read as hundredths of a second: 50
    // frames are half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.01);
    }
    // One-shot sounds are root objects named after their clip. Those already marked for
    // destruction are left out, so the count drops as soon as the removal is asked for.
    int OneShotObjects(const std::string& clip) const {
        int n = 0;
        for (GameObject* r : world.Roots())
            if (r->Name() == "OneAudio<" + clip + ">" && !r->IsDestroying()) ++n;
        return n;
    }
    // Counts the starts logged since the last ClearPlayLog, not the sounds playing now. A clip
    // that has ended still counts.
    int Starts(const std::string& clip) const {
        int n = 0;
        for (const AudioPlayRecord& r : audio.PlayLog()) n += r.clip == clip;
        return n;
    }

    TestSupport::TempDir dir;
    World world;
    AudioSystem audio;
    AudioMixer mixer;
    AudioSource* music = nullptr;
    AudioClip *song = nullptr, *other = nullptr, *blip = nullptr;
};

}  // namespace

TEST(AudioManagerRemap, VolumesBecomeDecibels) {
    struct Case {
        float x, db;
    };
    // The decibels are 20 * log10(x): 0.5 gives -6.0206 and 0.1 gives -20. The floor of -80 is
    // reached at 0.0001 and also covers zero and negative input, for which the logarithm has no
    // finite value.
    const Case cases[] = {{1, 0}, {0.5f, -6.0206f}, {0.1f, -20}, {0.0001f, -80}, {0, -80}, {-1, -80}};
    for (const Case& c : cases) EXPECT_NEAR(AudioManager::Remap01ToDB(c.x), c.db, 1e-3f) << c.x;
}

TEST_F(AudioManagerTest, CreationAppliesTheStoredVolumesAndFindsTheSoundGroup) {
    Player::GameSettings::SetMusicVolume(0.5f);
    Player::GameSettings::SetSoundsVolume(0);
    AudioManager* m = Make();
    // Starts at a value that neither check expects, so a read that leaves it untouched cannot
    // pass.
    float db = 1;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_NEAR(db, -6.0206f, 1e-3f);
    ASSERT_TRUE(mixer.GetFloat("SoundsVolume", db));
    EXPECT_FLOAT_EQ(db, -80);
    ASSERT_NE(m->SoundGroup(), nullptr);
    EXPECT_EQ(m->SoundGroup()->Path(), "Master/Sounds");
}

TEST_F(AudioManagerTest, TheMusicStartsHalfASecondAfterTheSceneAndTheSameClipIsNotRestarted) {
    AudioManager* m = Make();
    m->SetBGM(song);  // handed over while the scene is built
    EXPECT_EQ(m->BGM(), song);
    EXPECT_EQ(Starts("TestSong"), 0) << "the music waits for its delayed start";
    // The delay is counted from this frame: 49 more frames make 0.49 s and the clip is still
    // silent, and the 2 after them pass the half second.
    Frames(1);  // first frame: the music is asked to start 0.5 s later
    Frames(49);
    EXPECT_EQ(Starts("TestSong"), 0);
    Frames(2);
    EXPECT_EQ(Starts("TestSong"), 1);
    Frames(30);
    // About 0.3 s of the song have played by now. The time is kept so that the next SetBGM can be
    // shown to go on from it and not jump back to 0.
    const float t = music->Time();
    EXPECT_GT(t, 0.25f);
    m->SetBGM(song);
    Frames(1);
    EXPECT_EQ(Starts("TestSong"), 1) << "the same clip goes on";
    EXPECT_GT(music->Time(), t);
    // Once the music is running a change of clip takes effect inside the call: no frame passes
    // before the start is checked.
    m->SetBGM(other);
    EXPECT_EQ(Starts("TestOtherSong"), 1) << "another clip starts from its beginning";
    m->StopBGM();
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioManagerTest, OneShotsAreObjectsOfTheirOwnGoneHalfASecondAfterTheClip) {
    AudioManager* m = Make();
    Frames(1);
    // Clearing the log here makes the one-shot its first record, which the checks on PlayLog()[0]
    // below rely on.
    audio.ClearPlayLog();
    m->PlaySound(blip, {3, 4, 0}, 0.7f);
    ASSERT_EQ(OneShotObjects("TestBlip"), 1);
    GameObject* go = nullptr;
    for (GameObject* r : world.Roots())
        if (r->Name() == "OneAudio<TestBlip>") go = r;
    EXPECT_EQ(go->transform().Position(), Vec3(3, 4, 0));
    ASSERT_EQ(audio.PlayLog().size(), 1u);
    EXPECT_EQ(audio.PlayLog()[0].group, "Master/Sounds");
    EXPECT_FLOAT_EQ(audio.PlayLog()[0].volume, 0.7f);
    // The object is due to go at 0.2 + 0.5 = 0.7 s. It is checked at 0.69 s and again at 0.71 s,
    // one frame to either side, so rounding in the frame times does not decide the result.
    Frames(69);  // 0.2 s clip + 0.5 s
    EXPECT_EQ(OneShotObjects("TestBlip"), 1);
    Frames(2);
    EXPECT_EQ(OneShotObjects("TestBlip"), 0);
    m->PlaySound(nullptr, {}, 1);
    EXPECT_EQ(OneShotObjects(""), 0) << "no clip, no sound";
}

TEST_F(AudioManagerTest, ADelayedOneShotStartsLateAndIsKeptUntilHalfASecondAfterItsClip) {
    AudioManager* m = Make();
    Frames(1);
    audio.ClearPlayLog();
    // The last argument is the delay. The object's life is then 1 + 0.2 + 0.5 = 1.7 s, and the
    // frames below add up to 1.68 s for the check that it exists and 1.71 s for the check that it
    // is gone.
    m->PlaySound(blip, {}, 1, false, 1);  // starts after 1 s, ends at 1.2 s
    Frames(99);
    EXPECT_EQ(Starts("TestBlip"), 0);
    Frames(2);
    EXPECT_EQ(Starts("TestBlip"), 1);
    Frames(67);  // 1.68 s after the call
    EXPECT_EQ(OneShotObjects("TestBlip"), 1) << "the object lives its delay, its clip and half a second";
    Frames(3);
    EXPECT_EQ(OneShotObjects("TestBlip"), 0);
}

TEST_F(AudioManagerTest, ARepeatedSoundPlaysAtMostOncePerInterval) {
    AudioManager* m = Make();
    Frames(1);
    audio.ClearPlayLog();
    m->PlaySoundNotFrequently(blip, 0.05f, {}, 0.5f);
    Frames(3);
    m->PlaySoundNotFrequently(blip, 0.05f, {}, 0.5f);  // 0.03 s later
    EXPECT_EQ(Starts("TestBlip"), 1);
    Frames(3);
    // The interval runs from the last sound that was played, not from the last request. If the
    // refused call at 0.03 s had renewed it, this one would come 0.03 s later and be refused too.
    m->PlaySoundNotFrequently(blip, 0.05f, {}, 0.5f);  // 0.06 s after the first
    EXPECT_EQ(Starts("TestBlip"), 2);
    m->PlaySoundNotFrequently(song, 0.05f, {}, 0.5f);
    EXPECT_EQ(Starts("TestSong"), 1) << "each clip keeps its own time";
}

// The volume falls by 0.05 every 0.1 s. Reading i is taken after i steps, so reading 1 is 0.95 and
// reading 19 is 1 - 19 * 0.05 = 0.05; from there it stays, and reading 24 shows the same value.
TEST_F(AudioManagerTest, TheFadeStepsDownToAFloorOfFivePercentAndRestartsFromFull) {
    AudioManager* m = Make();
    m->SetBGM(song);
    Frames(1);
    m->FadeMuteBGM();
    std::vector<float> seen;
    for (int i = 0; i < 25; ++i) {
        seen.push_back(music->volume);
        Frames(10);  // 0.1 s
    }
    ASSERT_GE(seen.size(), 21u);
    EXPECT_FLOAT_EQ(seen[0], 1);
    EXPECT_FLOAT_EQ(seen[1], 0.95f);
    EXPECT_NEAR(seen[19], 0.05f, 1e-5f);
    EXPECT_NEAR(seen[24], 0.05f, 1e-5f) << "the music keeps playing at the last step";
    EXPECT_TRUE(music->IsPlaying());

    m->FadeMuteBGM();
    // 0.25 s is two steps into the second fade, so the third call finds the volume already lowered
    // and a fade still pending.
    Frames(25);
    m->FadeMuteBGM();
    EXPECT_FLOAT_EQ(music->volume, 1) << "a new fade starts from full volume";
    Frames(10);
    // A new fade has to replace the running one. If the earlier one went on as well, both would
    // step within this 0.1 s and the volume would be 0.9.
    EXPECT_FLOAT_EQ(music->volume, 0.95f);
    // Ends the fade and puts the volume back to full in the same call, without waiting for a
    // frame.
    m->VocalBGM();
    EXPECT_FLOAT_EQ(music->volume, 1);
}

// The music and sound triggers, fired by themselves on their first frame (they act on no hero).
TEST_F(AudioManagerTest, MusicTriggersSwitchFadeAndRestoreTheMusicAndSoundTriggersPlayAtTheirPlace) {
    AudioManager* m = Make();
    m->SetBGM(song);
    Frames(60);
    ASSERT_EQ(Starts("TestSong"), 1);
    // Builds a trigger on an inactive object, lets the caller fill in its fields, then switches it
    // on and runs one frame in which autoTrigger fires it. The object stands at (4, 5), which is
    // where the sound trigger's blip is expected later.
    auto fire = [&](auto setup) {
        GameObject* g = world.CreateObject("Trigger");
        g->transform().SetPosition({4, 5, 0});
        g->SetActive(false);
        using T = std::remove_pointer_t<decltype(setup(g))>;
        // The setup runs once, here. The call inside decltype above is not evaluated and serves to
        // find the component type.
        T* t = setup(g);
        t->autoTrigger = true;
        g->SetActive(true);
        Frames(1);
        return t;
    };
    fire([&](GameObject* g) {
        auto* t = g->AddComponent<Triggers::BGMTrigger>();
        t->mute = true;
        return t;
    });
    // 0.3 s are enough for at least two fade steps. The check asks for less than full volume, so
    // it does not depend on the exact step count.
    Frames(30);
    EXPECT_LT(music->volume, 1) << "fading";
    fire([&](GameObject* g) {
        auto* t = g->AddComponent<Triggers::BGMTrigger>();
        t->bgm = song;
        return t;
    });
    EXPECT_FLOAT_EQ(music->volume, 1) << "the clip that plays is back at full volume";
    EXPECT_EQ(Starts("TestSong"), 1) << "and goes on";
    fire([&](GameObject* g) {
        auto* t = g->AddComponent<Triggers::BGMTrigger>();
        t->bgm = other;
        return t;
    });
    EXPECT_EQ(Starts("TestOtherSong"), 1) << "another clip starts";
    EXPECT_EQ(m->BGM(), other);

    fire([&](GameObject* g) {
        auto* t = g->AddComponent<Triggers::SoundTrigger>();
        t->sound = blip;
        return t;
    });
    EXPECT_EQ(OneShotObjects("TestBlip"), 1);
    for (GameObject* r : world.Roots())
        if (r->Name() == "OneAudio<TestBlip>") {
            EXPECT_EQ(r->transform().Position(), Engine::Vec3(4, 5, 0));
        }
}

// A growl each time the plant comes into the camera's view (10 units high, the width by the screen's
// shape), not while it stays there.
TEST_F(AudioManagerTest, ComingIntoViewSoundsEachTimeTheObjectEntersTheView) {
    // The manager has to exist before the plant is seen, since the blip is played through it.
    Make();
    world.CreateObject("Camera")->AddComponent<Camera>();
    GameObject* plant = world.CreateObject("Plant");
    plant->transform().SetPosition({100, 0, 0});
    plant->AddComponent<Features::ComeIntoViewSound>()->sound = blip;
    Frames(2);
    // Drops whatever was logged while the scene settled, so the table counts from zero.
    audio.ClearPlayLog();
    struct Step {
        float x;
        int starts;  // since the start of the table
    };
    // The plant enters at x 0, stays in view at 1 and -3, leaves at 100 and enters again at 2,
    // which gives the second start. The repeated 2 shows that staying put adds nothing.
    for (Step st :
         {Step{100, 0}, Step{0, 1}, Step{1, 1}, Step{-3, 1}, Step{100, 1}, Step{2, 2}, Step{2, 2}}) {
        plant->transform().SetPosition({st.x, 0, 0});
        Frames(1);
        EXPECT_EQ(Starts("TestBlip"), st.starts) << st.x;
    }
}

// The fading cross's whoosh: once, when the hero comes within invisibleSoundDistance, never again.
TEST_F(AudioManagerTest, FadingPropSoundsOnceWhenTheHeroComesClose) {
    Make();
    GameObject* hero = world.CreateObject("Hero");
    hero->AddComponent<Character::ZombieCharacter>();
    GameObject* prop = world.CreateObject("Cross");
    prop->transform().SetPosition({10, 0, 0});
    auto* fade = prop->AddComponent<Features::InvisibleWhenCloseToCharacter>();
    fade->sprites = {prop->AddComponent<SpriteRenderer>()};
    fade->invisibleSound = blip;
    fade->invisibleSoundDistance = 1.5f;
    Frames(2);
    audio.ClearPlayLog();
    // The prop stands at 10 with a distance of 1.5. At 8.4 the hero is 1.6 away and nothing
    // sounds; at 8.6 it is 1.4 away and the sound starts. The last two rows leave and return to
    // show that coming back does not start it again.
    for (auto [x, starts] : {std::pair{5.f, 0}, {8.4f, 0}, {8.6f, 1}, {10.f, 1}, {20.f, 1}, {10.f, 1}}) {
        hero->transform().SetPosition({x, 0, 0});
        Frames(40);
        EXPECT_EQ(Starts("TestBlip"), starts) << x;
    }
}

namespace {
// Hands a made-up SDL event straight to the window's handler, so the focus changes without a real
// window or a pass through the SDL event queue.
void SetFocus(bool focused) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Engine::Window::HandleEvent(&e);
}
}  // namespace

// With 后台静音 the game falls silent while its window is in the background, and sounds again with the
// focus back or the option turned off; without it the sound goes on.
TEST_F(AudioManagerTest, MuteOnFocusLossSilencesTheGameOnlyWhileInTheBackground) {
    Make();
    Frames(1);
    struct Step {
        bool option, focused;
        // The last row turns the option off while the window is still in the background, so the
        // sound has to come back without any focus event. The volume is applied during a frame,
        // hence the frame after each change.
        float volume;
    } steps[] = {{false, false, 1}, {true, false, 0}, {true, true, 1}, {true, false, 0}, {false, false, 1}};
    for (const Step& s : steps) {
        Player::GameSettings::SetMuteOnFocusLoss(s.option);
        SetFocus(s.focused);
        Frames(1);
        EXPECT_FLOAT_EQ(AudioListener::Volume(), s.volume)
            << "option " << s.option << ", focused " << s.focused;
    }
    // The window's focus and the listener's volume are not members of the fixture, so they are put
    // back for the tests that run after this one.
    SetFocus(true);
    Frames(1);
}
