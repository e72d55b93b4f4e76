/*
 * Forwards a source's play, pause and stop calls to the current AudioSystem, which keeps the
 * voices and the clock; without a system the calls do nothing and the queries give false or 0.
 * Kept here are the listener's pause and volume, shared by all sources, and each source's mixer
 * group, looked up on first need and then remembered.
 */
#include "Engine/Audio/AudioSource.h"

#include <algorithm>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Register.h"

namespace Engine {

RR_REGISTER(AudioSource, Engine::Component) {
    RR_FIELD(clip);
    RR_FIELD(volume);
    RR_FIELD(loop);
    RR_FIELD(playOnAwake);
    RR_FIELD(mixer);
    RR_FIELD(outputGroup);
    RR_FIELD(ignoreListenerPause);
}

namespace {
struct ListenerState {
    bool paused = false;
    float volume = 1;
};
// A function static is built on first use, so code running during static initialization can
// already set it.
ListenerState& L() {
    static ListenerState l;
    return l;
}
}  // namespace

void AudioListener::SetPaused(bool paused) {
    L().paused = paused;
}
bool AudioListener::IsPaused() {
    return L().paused;
}
void AudioListener::SetVolume(float gain) {
    L().volume = std::clamp(gain, 0.f, 1.f);
}
float AudioListener::Volume() {
    return L().volume;
}

AudioMixerGroup* AudioSource::OutputGroup() const {
    // The answer is kept even when it is nullptr, so a warning comes once per source, and later
    // changes to `mixer` or `outputGroup` have no effect.
    if (_groupResolved) return _group;
    _groupResolved = true;
    if (outputGroup.empty()) return _group = nullptr;
    std::string where =
        (gameObject() ? gameObject()->Path() : std::string("?")) + ": AudioSource, field \"outputGroup\": ";
    if (!mixer) {
        Log::Warning(where + "names group \"" + outputGroup +
                     "\" but no mixer is set; playing to the output");
        return _group = nullptr;
    }
    _group = mixer->FindGroup(outputGroup);
    if (!_group)
        Log::Warning(where + "mixer \"" + mixer->Name() + "\" has no group \"" + outputGroup +
                     "\"; playing to the output");
    return _group;
}

// Counts as resolved, so nullptr here means straight to the output, whatever `outputGroup` says.
// Voices already begun keep their group.
void AudioSource::SetOutputGroup(AudioMixerGroup* group) {
    _group = group;
    _groupResolved = true;
}

void AudioSource::Play() {
    PlayDelayed(0);
}

void AudioSource::PlayDelayed(float seconds) {
    if (AudioSystem* s = AudioSystem::Current()) s->PlaySource(*this, std::max(0.f, seconds));
}

void AudioSource::Pause() {
    if (AudioSystem* s = AudioSystem::Current()) s->PauseSource(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* s = AudioSystem::Current()) s->PauseSource(*this, false);
}

void AudioSource::Stop() {
    if (AudioSystem* s = AudioSystem::Current()) s->StopSource(*this);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* s = AudioSystem::Current();
    return s && s->IsSourcePlaying(*this);
}

float AudioSource::Time() const {
    AudioSystem* s = AudioSystem::Current();
    return s ? s->SourceTime(*this) : 0.f;
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (AudioSystem* s = AudioSystem::Current()) s->PlayOneShot(*this, c, volumeScale);
}

void AudioSource::PlayClipAtPoint(AudioClip* c, Vec3, float vol) {
    if (AudioSystem* s = AudioSystem::Current()) s->PlayDetached(c, vol);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Ends the source's one-shots too; sounds from PlayClipAtPoint have no source and play on.
void AudioSource::OnDisable() {
    Stop();
}

}  // namespace Engine
