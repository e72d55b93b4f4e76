#pragma once
// Mixer groups and their volumes, loaded by name from Assets/Mixers/<Name>.json:
//
//   { "groups": [ { "name": "Master", "volume": 0, "children": [
//                     { "name": "Sounds", "volume": 0 },
//                     { "name": "Music", "volume": -3 } ] } ],
//     "exposed": { "SoundsVolume": "Master/Sounds", "MusicVolume": "Master/Music" } }
//
// Volumes are in decibels: 0 is full, -80 (and below) is silent. A group's level multiplies down the
// tree, so a sound in "Master/Sounds" plays at the product of both groups' levels. Exposed parameters
// are names for group volumes that code sets (the settings' volume sliders).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Data/Asset.h"

namespace Engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& Name() const { return _name; }
    const std::string& Path() const { return _path; }  // "Master/Sounds"
    AudioMixerGroup* Parent() const { return _parent; }
    AudioMixer* Mixer() const { return _mixer; }

    float VolumeDecibels() const { return _volumeDb; }
    void SetVolumeDecibels(float db) { _volumeDb = db; }
    // The linear gain of this group times that of its ancestors.
    float EffectiveGain() const;

private:
    friend class AudioMixer;
    std::string _name, _path;
    AudioMixerGroup* _parent = nullptr;
    AudioMixer* _mixer = nullptr;
    float _volumeDb = 0;
    float _fileVolumeDb = 0;
};

class AudioMixer : public Asset {
    RR_TYPE(AudioMixer)
public:
    AudioMixer() = default;

    // Adds a group under `parent` (nullptr for a top group); groups keep the order they were added in,
    // which is depth-first order in a mixer file.
    AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent, float volumeDb = 0);
    // Names the volume of `group` as an exposed parameter.
    bool Expose(std::string parameter, AudioMixerGroup* group);

    // Groups whose path holds `subPath` as whole names ("Master" matches "Master" and "Master/Music";
    // "Music" matches "Master/Music"), in the mixer's order, into the caller's buffer. Gives how many
    // matched (more than `capacity` when the buffer was too small).
    int FindMatchingGroups(std::string_view subPath, AudioMixerGroup** out, int capacity) const;
    // The group with that exact path, or else the first whose own name it is.
    AudioMixerGroup* FindGroup(std::string_view pathOrName) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return _groups; }

    // Exposed parameters, in decibels. False for a name the mixer does not expose.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    // Back to the mixer file's value.
    bool ClearFloat(std::string_view parameter);

    // Reads a mixer description; false with a message naming `shownName` and the field.
    bool FromJsonText(std::string_view text, const std::string& shownName, std::string& error);

    static float DecibelsToGain(float db);  // -80 dB and below give exactly 0
    static float GainToDecibels(float gain);

private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
    };
    const Exposed* FindExposed(std::string_view name) const;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::vector<Exposed> _exposed;
};

}  // namespace Engine
