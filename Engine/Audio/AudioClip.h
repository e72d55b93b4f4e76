#pragma once
// A sound loaded by name from Assets/Sounds (WAV, or Ogg Vorbis). Loading reads the file's header, so
// the length is known at once, and keeps nothing else; the file is read again and decoded for the
// sound device when the clip first plays on it, or earlier through LoadAudioData (preloading, to avoid
// a hitch on the first play). After a scene load the samples of clips it does not use are freed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Data/Asset.h"

namespace Engine {

struct AudioClipInfo {
    int frequency = 0;  // samples per second
    int channels = 0;
    int64_t sampleFrames = 0;  // samples per channel
};

class AudioClip : public Asset {
    RR_TYPE(AudioClip)
public:
    AudioClip() = default;
    ~AudioClip() override;

    // The clip with that name, loaded once. A missing or broken sound gives nullptr and is reported once
    // per name; code that plays nullptr plays nothing, so a missing sound never stops the game.
    static AudioClip* Find(std::string_view name);

    float Length() const;  // seconds
    int Frequency() const { return _info.frequency; }
    int Channels() const { return _info.channels; }
    int64_t SampleFrames() const { return _info.sampleFrames; }

    // Decodes the samples for the sound device now. True when they are ready, or when the device needs
    // none (the silent device); false with a report when the file cannot be decoded.
    bool LoadAudioData();
    // Clips from files longer than this are music: they play streamed from their file, one at a time,
    // instead of decoded whole for the device.
    static constexpr float StreamedAbove = 10.f;
    bool Streams() const;
    bool IsAudioDataLoaded() const { return _decoded != nullptr; }
    void UnloadAudioData();

    // A clip from a file's bytes; `shownName` ("Sounds/Jump.wav") is used in messages.
    static bool FromBytes(std::vector<uint8_t> bytes, const std::string& shownName, AudioClip& out,
                          std::string& error);
    // Only the header: format, rate and length. WAV (PCM 8/16/24/32-bit or float) and Ogg Vorbis.
    static bool ReadHeader(const uint8_t* data, size_t size, AudioClipInfo& out, std::string& error);

    // A clip of `seconds` of silence, for tests and generated content.
    static AudioClip* MakeSilent(std::string name, float seconds, int frequency = 22050);

    // The device's copy (a Mix_Chunk, or a Mix_Music for a streamed clip); only the audio module looks
    // inside.
    void* DecodedData() const { return _decoded; }

    // A clip of the file at `path`, keeping only its header.
    static bool FromFile(const std::string& path, const std::string& shownName, AudioClip& out,
                         std::string& error);

private:
    friend class AudioSystem;
    AudioClipInfo _info;
    std::vector<uint8_t> _file;  // the encoded file of a clip made from bytes, kept for decoding
    std::string _path;           // the file of a clip loaded by name, read when it is decoded
    std::string _shownName;
    void* _decoded = nullptr;
    bool _decodeFailed = false;
};

}  // namespace Engine
