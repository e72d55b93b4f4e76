#pragma once
// The stored-settings store: integers, floats and texts by key, kept in memory and written to
// settings.json in the config folder on Flush (atomically). A damaged file gives the defaults and a
// message, and is left as it is until the next Flush.
#include <map>
#include <string>
#include <string_view>

namespace Engine {

class Settings {
public:
    // The store of the running game, at ConfigFolder()/settings.json unless Open chose another file.
    static Settings& Main();

    // Reads `path` (a missing file is an empty store). Returns false, with a message in `error`, when the
    // file exists but cannot be used; the store is then empty.
    bool Open(std::string path, std::string* error = nullptr);
    const std::string& FilePath() const { return _path; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int v);
    void SetFloat(std::string_view key, float v);
    void SetString(std::string_view key, std::string_view v);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store to its file; false (and the old file untouched) when that fails.
    bool Flush(std::string* error = nullptr);
    bool Dirty() const { return _dirty; }

private:
    struct Value {
        enum Kind { Int, Float, String } kind = Int;
        int i = 0;
        float f = 0;
        std::string s;
    };
    std::map<std::string, Value, std::less<>> _values;
    std::string _path;
    bool _dirty = false;
    bool _opened = false;
    void EnsureOpen() const;
};

}  // namespace Engine
