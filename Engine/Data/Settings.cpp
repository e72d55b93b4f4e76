/*
 * Keeps typed key-value settings in a sorted map, loaded from a JSON file and written back on
 * request. The file is opened by the first access to a value or by an explicit Open, and from then
 * on reads and changes touch memory alone. Changes set a dirty flag, which a successful Flush or a
 * new Open clears. Loading is all or nothing: one unusable entry empties the store, and the file
 * keeps its contents until the next Flush replaces it.
 */
#include "Engine/Data/Settings.h"

#include "Engine/Core/Log.h"
#include "Engine/Data/FieldReader.h"
#include "Engine/Data/Files.h"

namespace Engine {

using DataIO::Json;

Settings& Settings::Main() {
    static Settings s;
    return s;
}

// Lets the const getters load the file on demand, which is why constness is cast away. Open sets
// _opened before doing any work, so a damaged file is reported once and not on every access.
void Settings::EnsureOpen() const {
    if (_opened) return;
    auto* self = const_cast<Settings*>(this);
    std::string error;
    if (!self->Open(Files::ConfigFolder() + "/settings.json", &error)) Log::Error(error);
}

bool Settings::Open(std::string path, std::string* error) {
    _path = std::move(path);
    _opened = true;
    // What a flush cut short by a crash left behind; the file itself is the old one or the new one.
    if (int n = Files::RemoveInterruptedWrites(_path))
        Log::Info("removed " + std::to_string(n) + " temporary files of interrupted writes of " + _path);
    // Opening another file drops whatever was in memory, including changes that were not flushed.
    _values.clear();
    _dirty = false;
    std::string text, why;
    // Clears the map again because the loop below may have stored some entries before it met the
    // bad one.
    auto fail = [&](const std::string& reason) {
        _values.clear();
        if (error)
            *error = _path + ": " + reason +
                     "; using the default settings (the file is kept until they are saved)";
        return false;
    };
    switch (Files::ReadFile(_path, text, &why)) {
        case Files::ReadResult::Missing:
            return true;
        case Files::ReadResult::Unreadable:
            return fail("cannot read the file (" + why + ")");
        case Files::ReadResult::Ok:
            break;
    }
    Json doc;
    try {
        // Parse puts the path and ": " before its message. The handler cuts that prefix off, path
        // length plus two characters, since `fail` adds the path itself.
        doc = DataIO::Parse(text, _path);
    } catch (const DataIO::LoadError& e) {
        // The message starts with the file's name already.
        return fail(std::string(e.what()).substr(_path.size() + 2));
    }
    if (!doc.is_object()) return fail("expected an object of settings");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const Json& v = it.value();
        Value val;
        // The order decides the type: a bare number can load only as an int, and a float must be
        // an object holding the single member "float". Anything else, such as true, null or a
        // list, rejects the whole file.
        if (DataIO::ToInt32(v, val.i)) {
            val.kind = Value::Int;
        } else if (v.is_object() && v.size() == 1 && v.contains("float") && v["float"].is_number() &&
                   DataIO::FitsFloat(v["float"])) {
            val.kind = Value::Float;
            val.f = v["float"].get<float>();
        } else if (v.is_string()) {
            val.kind = Value::String;
            val.s = v.get<std::string>();
        } else {
            return fail("the value of \"" + it.key() + "\" is not an integer, {\"float\": x} or a text");
        }
        _values[it.key()] = std::move(val);
    }
    return true;
}

// Types are not converted: after SetFloat("volume", 1), GetInt("volume", 5) returns 5. The other
// getters follow the same rule.
int Settings::GetInt(std::string_view key, int d) const {
    EnsureOpen();
    auto it = _values.find(key);
    return it != _values.end() && it->second.kind == Value::Int ? it->second.i : d;
}

float Settings::GetFloat(std::string_view key, float d) const {
    EnsureOpen();
    auto it = _values.find(key);
    return it != _values.end() && it->second.kind == Value::Float ? it->second.f : d;
}

std::string Settings::GetString(std::string_view key, std::string_view d) const {
    EnsureOpen();
    auto it = _values.find(key);
    return it != _values.end() && it->second.kind == Value::String ? it->second.s : std::string(d);
}

void Settings::SetInt(std::string_view key, int v) {
    EnsureOpen();
    Value& x = _values[std::string(key)];
    // Resets the whole entry first, so a key that changes type does not keep its old text or
    // number. The store becomes dirty even when the new value equals the old one.
    x = {};
    x.kind = Value::Int;
    x.i = v;
    _dirty = true;
}

void Settings::SetFloat(std::string_view key, float v) {
    EnsureOpen();
    Value& x = _values[std::string(key)];
    x = {};
    x.kind = Value::Float;
    x.f = v;
    _dirty = true;
}

void Settings::SetString(std::string_view key, std::string_view v) {
    EnsureOpen();
    Value& x = _values[std::string(key)];
    x = {};
    x.kind = Value::String;
    x.s = std::string(v);
    _dirty = true;
}

bool Settings::HasKey(std::string_view key) const {
    EnsureOpen();
    return _values.find(key) != _values.end();
}

void Settings::DeleteKey(std::string_view key) {
    EnsureOpen();
    // Removing an absent key leaves the dirty flag alone, whereas DeleteAll sets it even on an
    // empty store.
    if (auto it = _values.find(key); it != _values.end()) {
        _values.erase(it);
        _dirty = true;
    }
}

void Settings::DeleteAll() {
    EnsureOpen();
    _values.clear();
    _dirty = true;
}

bool Settings::Flush(std::string* error) {
    // Loads the file first if nothing has yet; otherwise a Flush before the first access would
    // replace the stored settings with an empty object.
    EnsureOpen();
    // The sorted kind of document: the store is sorted already, and the ordered kind searches every key
    // on each insertion. Both write the same text.
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : _values) {
        // Floats are tagged so that 1.0 reads back as a float, not as the integer 1.
        if (v.kind == Value::Int)
            doc[k] = v.i;
        else if (v.kind == Value::Float)
            doc[k] = nlohmann::json{{"float", v.f}};
        else
            doc[k] = v.s;
    }
    // Without a slash find_last_of gives npos and `dir` equals the whole path; for
    // "/settings.json" it is empty. Neither case has a folder to create.
    std::string dir = _path.substr(0, _path.find_last_of('/'));
    if (!dir.empty() && dir != _path) Files::CreateDirectories(dir);
    std::string err;
    // With the `replace` handler, invalid UTF-8 in a text becomes the replacement character
    // instead of making dump throw. On failure the dirty flag stays set, so the caller can try
    // again.
    if (!Files::WriteAllTextAtomic(
            _path, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", &err)) {
        if (error) *error = err;
        return false;
    }
    _dirty = false;
    return true;
}

}  // namespace Engine
