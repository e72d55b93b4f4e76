/*
 * Loads sound files as AudioClip assets, reading just enough of a WAV or Ogg Vorbis header to know
 * channels, frequency and length. The samples are not decoded here: the clip keeps the file's
 * bytes as they are. A loader registered with AssetDatabase during static initialisation reads the
 * file and passes it to FromBytes, which calls ReadHeader; Find goes through the database, and
 * MakeSilent builds a WAV in memory and takes the same FromBytes path.
 */
#include "Engine/Audio/AudioClip.h"

#include <cstring>
#include <set>

#include "Engine/Core/Log.h"
#include "Engine/Core/Register.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Files.h"

namespace Engine {

RR_REGISTER(AudioClip, Engine::Asset) {}

namespace {

uint32_t U32(const uint8_t* p) {
    // Little-endian whatever the machine's own order. The top byte is widened before its shift,
    // since a value of 128 or more shifted by 24 does not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint64_t U64(const uint8_t* p) {
    return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32);
}

// Walks the chunks after the 12-byte header until it meets the sample data; chunks other than
// format and data are skipped. `out` may be partly filled when this fails.
bool ReadWav(const uint8_t* d, size_t n, AudioClipInfo& out, std::string& error) {
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    bool haveFormat = false;
    int format = 0, bits = 0, blockAlign = 0;
    size_t pos = 12;
    while (pos + 8 <= n) {
        uint32_t size = U32(d + pos + 4);
        const uint8_t* body = d + pos + 8;
        size_t avail = n - (pos + 8);
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) {
                error = "the format chunk is cut short";
                return false;
            }
            format = U16(body);
            out.channels = U16(body + 2);
            out.frequency = static_cast<int>(U32(body + 4));
            blockAlign = U16(body + 12);
            bits = U16(body + 14);
            // In the extensible layout the real format code is the first two bytes of the
            // sub-format field, 24 bytes into the chunk.
            if (format == 0xFFFE && size >= 26 && avail >= 26) format = U16(body + 24);  // extensible
            haveFormat = true;
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            if (!haveFormat) {
                error = "the sample data comes before the format chunk";
                return false;
            }
            if (format != 1 && format != 3) {
                error = "sample format " + std::to_string(format) + " is not supported (PCM or float only)";
                return false;
            }
            // The blockAlign test also keeps the division below from dividing by zero: with at
            // least 1 channel and 8 bits it is 1 or more. Stereo at 16 bits must give 2 * 16 / 8 =
            // 4.
            if (out.channels < 1 || out.channels > 8 || out.frequency < 1000 || out.frequency > 192000 ||
                (bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
                blockAlign != out.channels * bits / 8) {
                error = "unusual format: " + std::to_string(out.channels) + " channels, " +
                        std::to_string(out.frequency) + " Hz, " + std::to_string(bits) + " bits";
                return false;
            }
            size_t bytes = std::min<size_t>(size, avail);  // a file cut short plays what it has
            // An incomplete last frame is dropped: 10 bytes at 4 per frame give 2 frames.
            out.sampleFrames = static_cast<int64_t>(bytes / static_cast<size_t>(blockAlign));
            return true;
        }
        pos += 8 + size + (size & 1);
    }
    error = haveFormat ? "no sample data (no data chunk)" : "no format chunk";
    return false;
}

bool ReadOgg(const uint8_t* d, size_t n, AudioClipInfo& out, std::string& error) {
    // The first page carries the identification packet; the last page's granule position is the total
    // number of samples.
    if (n < 28 + 16) {
        error = "the Ogg file is cut short";
        return false;
    }
    // A page header is 27 bytes plus a table whose length is in byte 26. With one entry the packet
    // starts at 28, and 16 bytes of it reach to the end of the frequency, hence the minimum of 28
    // + 16 above.
    size_t packet = 27 + d[26];
    if (packet + 16 > n || d[packet] != 1 || std::memcmp(d + packet + 1, "vorbis", 6) != 0) {
        error = "only Ogg Vorbis is supported";
        return false;
    }
    out.channels = d[packet + 11];
    out.frequency = static_cast<int>(U32(d + packet + 12));
    if (out.channels < 1 || out.frequency < 1000 || out.frequency > 192000) {
        error = "bad Vorbis header";
        return false;
    }
    // Searches backwards from the last place where a 27-byte page header still fits, so the first
    // usable match is the last page and the 8-byte position at offset 6 stays inside the data.
    for (size_t p = n - 27 + 1; p-- > 0;)
        if (std::memcmp(d + p, "OggS", 4) == 0) {
            uint64_t granule = U64(d + p + 6);
            if (granule == ~0ull) continue;  // a page where no packet ends
            out.sampleFrames = static_cast<int64_t>(granule);
            return true;
        }
    error = "no Ogg page with a sample position";
    return false;
}

std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> r;
    return r;
}

// Initialising this constant is what registers the loader; the value itself is not read.
[[maybe_unused]] const bool SoundKind = [] {
    AssetDatabase::RegisterKind(
        AudioClip::StaticType(), "Sounds", {".wav", ".ogg"},
        [](std::string_view name, const std::string& path, std::string& error) -> std::unique_ptr<Asset> {
            std::string text, why;
            std::string shown = "Sounds/" + std::string(name) + path.substr(path.rfind('.'));
            if (!Files::ReadAllText(path, text, &why)) {
                error = shown + ": cannot be read (" + why + ")";
                return nullptr;
            }
            std::vector<uint8_t> bytes(text.begin(), text.end());
            auto clip = std::make_unique<AudioClip>();
            if (!AudioClip::FromBytes(std::move(bytes), shown, *clip, error)) return nullptr;
            return clip;
        });
    return true;
}();

}  // namespace

// A name that fails to load is warned about once, but each call still asks the database again.
// Callers have to expect nullptr.
AudioClip* AudioClip::Find(std::string_view name) {
    std::string error;
    if (Asset* a = AssetDatabase::Load(StaticType(), name, error)) return static_cast<AudioClip*>(a);
    if (Reported().insert(std::string(name)).second) Log::Warning(error + "; it plays nothing");
    return nullptr;
}

float AudioClip::Length() const {
    // Divided as double and narrowed last, so a long clip's frame count is not rounded first. A
    // clip without a frequency has length 0.
    return _info.frequency > 0 ? static_cast<float>(static_cast<double>(_info.sampleFrames) / _info.frequency)
                               : 0;
}

bool AudioClip::ReadHeader(const uint8_t* data, size_t size, AudioClipInfo& out, std::string& error) {
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return ReadOgg(data, size, out, error);
    return ReadWav(data, size, out, error);
}

bool AudioClip::FromBytes(std::vector<uint8_t> bytes, const std::string& shownName, AudioClip& out,
                          std::string& error) {
    // Read into a local, so `out` stays unchanged when the header is bad.
    AudioClipInfo info;
    if (!ReadHeader(bytes.data(), bytes.size(), info, error)) {
        error = shownName + ": " + error;
        return false;
    }
    out._info = info;
    out._file = std::move(bytes);
    out._shownName = shownName;
    return true;
}

AudioClip* AudioClip::MakeSilent(std::string name, float seconds, int frequency) {
    // A real 16-bit mono WAV, so it decodes on a device like any file.
    int64_t frames = static_cast<int64_t>(seconds * static_cast<float>(frequency) + 0.5f);
    uint32_t dataBytes = static_cast<uint32_t>(frames * 2);
    std::vector<uint8_t> f(44 + dataBytes, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        f[at] = static_cast<uint8_t>(v);
        f[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    std::memcpy(&f[0], "RIFF", 4);
    put32(4, 36 + dataBytes);
    std::memcpy(&f[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, static_cast<uint32_t>(frequency));
    put32(28, static_cast<uint32_t>(frequency * 2));
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&f[36], "data", 4);
    put32(40, dataBytes);
    auto clip = std::make_unique<AudioClip>();
    std::string error;
    // The name is used here before it is moved into the database below. The raw pointer is
    // likewise taken before the database receives ownership of the clip.
    FromBytes(std::move(f), "Sounds/" + name + ".wav", *clip, error);
    AudioClip* raw = clip.get();
    AssetDatabase::Add(StaticType(), std::move(name), std::move(clip));
    return raw;
}

}  // namespace Engine
