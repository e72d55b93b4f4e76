#pragma once
// Internal to the data loaders: reads JSON values into registered fields. Includes the JSON library, so
// only loader sources include it.
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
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

// Line and column of a parse error, for messages.
std::string ParseErrorText(const std::string& text, const nlohmann::json::parse_error& e);
// Parses a whole file; throws LoadError naming the file on any fault.
Json ParseFile(const std::string& path, const std::string& shownName);

}  // namespace Engine::DataIO
