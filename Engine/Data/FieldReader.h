#pragma once
// Internal to the data loaders: reads JSON values into registered fields. Includes the JSON library, so
// only loader sources include it.
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Reflection.h"

namespace Engine::DataIO {

using Json = nlohmann::ordered_json;

// Thrown inside a loader, caught at its boundary and turned into one message.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where in the data a value is: "object \"Hero/Body\", component Rigidbody2D, field \"mass\"".
struct Context {
    std::string file;
    std::string objectPath;
    std::string component;
    std::vector<std::string> fields;  // field, then list indices and struct members

    std::string Where() const;
    [[noreturn]] void Fail(const std::string& what) const;
};

// References found while reading; resolved once the whole file is built.
struct PendingRef {
    Context where;
    const FieldType* type;
    void* target;  // the Ref field, or the PersistentCall list of an event
    Json value;
};

struct Reader {
    // Set by the scene builder; null for plain records, which may not hold references.
    std::vector<PendingRef>* pending = nullptr;
    // Where references of fields loaded on use go instead (records); null: with the others.
    std::vector<PendingRef>* deferred = nullptr;

    void ReadFields(const Json& obj, const TypeInfo& type, void* self, Context& ctx,
                    const std::vector<std::string>& reserved = {});
    void ReadValue(const Json& v, const FieldType& t, void* dst, Context& ctx);
};

// Deeper nesting than this is refused while parsing: the values are copied and printed recursively, and
// no data of ours comes near it.
constexpr int MaxJsonDepth = 256;

// Every JSON text of the engine is parsed here. Throws LoadError naming `shownName`, the line and column
// and, where it is known, the member on malformed text, a number beyond a double's range or nesting
// deeper than MaxJsonDepth. Time is linear in the size of the text, however many keys an object has.
Json Parse(std::string_view text, const std::string& shownName);
// Reads and parses a whole file; throws LoadError naming the file on any fault.
Json ParseFile(const std::string& path, const std::string& shownName);

// A JSON integer that fits an int: false for other values and for integers out of range (the check is
// made before narrowing, so 4294967299 is not read as 3).
bool ToInt32(const Json& v, int& out);
// Whether a JSON number lies within the range of a float; converting one beyond it is undefined.
bool FitsFloat(const Json& number);
// The number as a float; fails through `ctx` when it is no number or beyond a float's range.
float FloatOf(const Json& v, const Context& ctx);
// The value for messages: at most about 60 characters, never the whole of a large or deep value.
std::string Shown(const Json& v);

}  // namespace Engine::DataIO
