#pragma once
// Save files: the record's indented JSON text, as standard Base64 of its UTF-8 bytes, with nothing
// before or after it. Files are replaced atomically, so a crash or a full disk keeps the old save.
#include <string>
#include <string_view>

#include "Engine/Data/JsonRecord.h"

namespace Player {

class SaveUtil {
public:
    // Why a save could not be loaded: the player is told differently about each.
    enum class Fault { None, Missing, Unreadable, Damaged };

    // Base64 (RFC 4648 alphabet, "=" padding, no line breaks) of the bytes of `input`.
    static std::string Encrypt(std::string_view input);
    // The bytes whose Base64 is `input`; false when it is not Base64. Blanks around it are allowed (a
    // hand-edited file may end in a line break).
    static bool Decrypt(std::string_view input, std::string& out);
    // The same; the empty text when `input` is not Base64.
    static std::string Decrypt(std::string_view input);

    template <class T>
    static bool Save(const T& obj, const std::string& path, std::string* error = nullptr) {
        return WriteText(path, Encrypt(Engine::JsonRecord::ToJson(obj)), error);
    }
    // Reads `path` into `out`; false, with the reason in `error`, when the file is missing, is not Base64
    // or does not hold the record's JSON with every member. `out` is only changed on success.
    template <class T>
    static bool Load(const std::string& path, T& out, std::string* error = nullptr, Fault* fault = nullptr) {
        std::string json, why;
        Fault f = ReadText(path, json, why);
        if (f == Fault::None) {
            T loaded;
            if (Engine::JsonRecord::FromJson(json, loaded, why, Engine::JsonRecord::Missing::Refuse)) {
                out = std::move(loaded);
                if (fault) *fault = Fault::None;
                return true;
            }
            why = path + ": " + why;
            f = Fault::Damaged;
        }
        if (fault) *fault = f;
        return Failed(error, why);
    }

    template <class T>
    static bool Save(const T& obj, const std::string& path, std::string& error) {
        return Save(obj, path, &error);
    }
    template <class T>
    static bool Load(const std::string& path, T& out, std::string& error) {
        return Load(path, out, &error);
    }

private:
    static bool WriteText(const std::string& path, const std::string& text, std::string* error);
    // The decoded text of the file, or the fault and its message.
    static Fault ReadText(const std::string& path, std::string& json, std::string& error);
    static bool Failed(std::string* error, const std::string& why) {
        if (error) *error = why;
        return false;
    }
};

}  // namespace Player
