/*
 * Translates between key numbers and names from one table expanded out of RR_KEY_CODES, so an
 * entry added there reaches each lookup here. Number lookups index an array filled on first use,
 * while name lookups walk the table. During static initialization the same pairs also become the
 * enum information for KeyCode.
 */
#include "Engine/Input/KeyCode.h"

#include <array>

#include "Engine/Core/Register.h"

namespace Engine {

namespace {

struct KeyEntry {
    std::string_view name;
    int number;
};

constexpr KeyEntry Keys[] = {
#define RR_KEY_ENTRY(name, number) {#name, number},
    RR_KEY_CODES(RR_KEY_ENTRY)
#undef RR_KEY_ENTRY
};

const std::array<std::string_view, KeyCodeLimit>& NamesByNumber() {
    static const std::array<std::string_view, KeyCodeLimit> names = [] {
        std::array<std::string_view, KeyCodeLimit> n{};
        // Nothing checks the index here, so KeyCodeLimit must stay above the largest number: F24
        // is 678, the limit 679. Unlisted numbers, such as 65, keep an empty name, which IsKeyCode
        // relies on.
        for (const KeyEntry& k : Keys) n[static_cast<size_t>(k.number)] = k.name;
        return n;
    }();
    return names;
}

// Key fields in data may use either the number or the name.
[[maybe_unused]] const bool KeyNamesForData = [] {
    auto* info = new EnumInfo;  // lives as long as the program, like the type registry
    for (const KeyEntry& k : Keys) info->values.emplace_back(std::string(k.name), k.number);
    EnumNames<KeyCode>::info = info;
    return true;
}();

}  // namespace

std::string_view KeyCodeName(KeyCode k) {
    int n = static_cast<int>(k);
    if (n < 0 || n >= KeyCodeLimit) return {};
    return NamesByNumber()[static_cast<size_t>(n)];
}

bool KeyCodeFromName(std::string_view name, KeyCode& out) {
    for (const KeyEntry& k : Keys)
        if (k.name == name) {
            out = static_cast<KeyCode>(k.number);
            return true;
        }
    return false;
}

bool IsKeyCode(int number) {
    if (number < 0 || number >= KeyCodeLimit) return false;
    return number == 0 || !NamesByNumber()[static_cast<size_t>(number)].empty();
}

}  // namespace Engine
