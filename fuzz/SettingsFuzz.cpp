// The settings store: any settings file opens (or gives the defaults and a message); what it read
// writes out and reads back the same.
#include <cstdlib>
#include <cstring>

#include "Engine/Data/Files.h"
#include "Engine/Data/Settings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Init();
    const std::string file = Fuzz::Scratch() + "/settings.json";
    const std::string copy = Fuzz::Scratch() + "/settings-copy.json";
    Fuzz::WriteFile(file, Fuzz::Text(data, size));
    Engine::Settings s;
    std::string error;
    if (!s.Open(file, &error)) {
        if (error.empty()) std::abort();  // refused without saying why
        return 0;
    }
    Engine::Files::Delete(copy);
    Engine::Settings out;
    if (!out.Open(copy)) std::abort();
    // The keys the game reads, whatever their kind in the file.
    const char* const keys[] = {"playerList", "FullScreen", "MusicVolume", "SoundsVolume", "KeyJump", ""};
    for (const char* key : keys) {
        if (!s.HasKey(key)) continue;
        out.SetInt(std::string(key) + ".i", s.GetInt(key, 1));
        out.SetFloat(std::string(key) + ".f", s.GetFloat(key, 1));
        out.SetString(std::string(key) + ".s", s.GetString(key, "x"));
    }
    if (!out.Flush(&error)) std::abort();
    Engine::Settings back;
    if (!back.Open(copy, &error)) std::abort();
    for (const char* key : keys) {
        if (!s.HasKey(key)) continue;
        float f = s.GetFloat(key, 1), g = back.GetFloat(std::string(key) + ".f", 2);
        if (back.GetInt(std::string(key) + ".i", 2) != s.GetInt(key, 1) ||
            std::memcmp(&f, &g, sizeof f) != 0 ||
            back.GetString(std::string(key) + ".s", "y") != s.GetString(key, "x"))
            std::abort();
    }
    return 0;
}
