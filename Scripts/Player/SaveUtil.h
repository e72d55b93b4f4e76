#pragma once
// Save files: the record's indented JSON, as Base64 of its UTF-8 bytes, with nothing before or after.
#include <string>
#include <string_view>

#include "Engine/Data/JsonRecord.h"

namespace Player {

class SaveUtil {
public:
    static std::string Encrypt(std::string_view input);
    // False when `input` is not Base64.
    static bool Decrypt(std::string_view input, std::string& out);

    template <class T>
    static bool Save(const T& record, const std::string& path, std::string& error) {
        return WriteText(path, Encrypt(Engine::JsonRecord::ToJson(record)), error);
    }
    template <class T>
    static bool Load(const std::string& path, T& out, std::string& error) {
        std::string text;
        if (!ReadText(path, text, error)) return false;
        return Engine::JsonRecord::FromJson(text, out, error);
    }

private:
    static bool WriteText(const std::string& path, const std::string& text, std::string& error);
    // Reads and decodes the file.
    static bool ReadText(const std::string& path, std::string& json, std::string& error);
};

}  // namespace Player
