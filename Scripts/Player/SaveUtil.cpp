/*
 * Converts save text to Base64 and back, and moves it to and from disk; despite their names,
 * Encrypt and Decrypt use no key. On saving, the header's Save hands the record's JSON through
 * Encrypt to WriteText. On loading, ReadText reads the file, decodes it and sorts a failure into a
 * Fault, and Load parses the JSON it gets back.
 */
#include "Scripts/Player/SaveUtil.h"

#include <cstdint>

#include "Engine/Data/Files.h"

namespace Player {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

std::string SaveUtil::Encrypt(std::string_view input) {
    std::string out;
    // Every started group of three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4 =
    // 8.
    out.reserve((input.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < input.size(); i += 3) {
        // Three bytes are packed into 24 bits and cut into four 6-bit indexes: "Man" gives 19, 22,
        // 5, 46, which is "TWFu". The uint8_t casts keep bytes above 127 from sign-extending over
        // their neighbours.
        uint32_t v = uint32_t(uint8_t(input[i])) << 16 | uint32_t(uint8_t(input[i + 1])) << 8 |
                     uint32_t(uint8_t(input[i + 2]));
        out += Alphabet[v >> 18 & 63];
        out += Alphabet[v >> 12 & 63];
        out += Alphabet[v >> 6 & 63];
        out += Alphabet[v & 63];
    }
    // One byte left over gives two characters and "==" ("M" becomes "TQ=="); two give three
    // characters and "=".
    if (size_t rest = input.size() - i; rest > 0) {
        uint32_t v = uint32_t(uint8_t(input[i])) << 16;
        if (rest == 2) v |= uint32_t(uint8_t(input[i + 1])) << 8;
        out += Alphabet[v >> 18 & 63];
        out += Alphabet[v >> 12 & 63];
        out += rest == 2 ? Alphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// Trimming moves only the view. When this returns false, `out` may still hold the groups decoded
// before the bad one.
bool SaveUtil::Decrypt(std::string_view input, std::string& out) {
    out.clear();
    while (!input.empty() && IsBlank(input.front())) input.remove_prefix(1);
    while (!input.empty() && IsBlank(input.back())) input.remove_suffix(1);
    // Empty or all-blank input passes this test and decodes to empty text with true.
    if (input.size() % 4 != 0) return false;
    out.reserve(input.size() / 4 * 3);
    for (size_t i = 0; i < input.size(); i += 4) {
        const bool last = i + 4 == input.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = input[i + size_t(k)];
            // Padding counts only as the third or fourth character of the last group; anywhere
            // else '=' falls through to ValueOf, which refuses it.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return false;  // data after the padding
            v[k] = ValueOf(c);
            if (v[k] < 0) return false;
        }
        uint32_t n = uint32_t(v[0]) << 18 | uint32_t(v[1]) << 12 | uint32_t(v[2]) << 6 | uint32_t(v[3]);
        out += char(n >> 16 & 255);
        // Each '=' stands for one byte that was not there, so "TQ==" yields one byte, not three.
        if (pad < 2) out += char(n >> 8 & 255);
        if (pad < 1) out += char(n & 255);
    }
    return true;
}

std::string SaveUtil::Decrypt(std::string_view input) {
    std::string out;
    if (!Decrypt(input, out)) out.clear();
    return out;
}

bool SaveUtil::WriteText(const std::string& path, const std::string& text, std::string* error) {
    return Engine::Files::WriteAllTextAtomic(path, text, error);
}

SaveUtil::Fault SaveUtil::ReadText(const std::string& path, std::string& json, std::string& error) {
    std::string text, why;
    switch (Engine::Files::ReadFile(path, text, &why)) {
        case Engine::Files::ReadResult::Missing:
            error = path + ": no such file";
            return Fault::Missing;
        case Engine::Files::ReadResult::Unreadable:
            error = path + ": cannot be read (" + why + ")";
            return Fault::Unreadable;
        case Engine::Files::ReadResult::Ok:
            break;
    }
    if (!Decrypt(text, json)) {
        error = path + ": not Base64 text";
        return Fault::Damaged;
    }
    return Fault::None;
}

}  // namespace Player
