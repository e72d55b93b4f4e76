#pragma once
// JSON text of plain registered records (structs and records without scene references): fields in
// declaration order, enumerations as integers, lists as arrays; indented output. Used for save files.
#include <string>
#include <string_view>

#include "Engine/Core/Reflection.h"

namespace Engine::JsonRecord {

std::string Write(const TypeInfo& type, const void* self, bool indented = true);
// Appends `s` as a JSON string (quoted and escaped) to `out`: for JSON written by hand.
void AppendQuoted(std::string& out, std::string_view s);
// Reads `text` into `self`; fields missing from the text keep their values. False and a message on
// malformed text or a value of the wrong type.
bool Read(std::string_view text, const TypeInfo& type, void* self, std::string& error);

template <class T>
std::string ToJson(const T& r, bool indented = true) {
    if constexpr (std::is_base_of_v<Object, T>)
        return Write(T::StaticType(), static_cast<const Object*>(&r), indented);
    else
        return Write(T::StaticType(), &r, indented);
}
template <class T>
bool FromJson(std::string_view text, T& r, std::string& error) {
    if constexpr (std::is_base_of_v<Object, T>)
        return Read(text, T::StaticType(), static_cast<Object*>(&r), error);
    else
        return Read(text, T::StaticType(), &r, error);
}

}  // namespace Engine::JsonRecord
