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
// Whether a member missing from the text is damage (files the game wrote itself hold every field) or
// keeps the field's value.
enum class Missing { Keep, Refuse };

// Reads `text` into `self`. False and a message on malformed text, a value of the wrong type or out of
// range, or (with Missing::Refuse) a missing member, also of a nested struct.
bool Read(std::string_view text, const TypeInfo& type, void* self, std::string& error,
          Missing missing = Missing::Keep);

template <class T>
std::string ToJson(const T& r, bool indented = true) {
    if constexpr (std::is_base_of_v<Object, T>)
        return Write(T::StaticType(), static_cast<const Object*>(&r), indented);
    else
        return Write(T::StaticType(), &r, indented);
}
template <class T>
bool FromJson(std::string_view text, T& r, std::string& error, Missing missing = Missing::Keep) {
    if constexpr (std::is_base_of_v<Object, T>)
        return Read(text, T::StaticType(), static_cast<Object*>(&r), error, missing);
    else
        return Read(text, T::StaticType(), &r, error, missing);
}

}  // namespace Engine::JsonRecord
