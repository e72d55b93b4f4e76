#pragma once
// Run-time type information for everything data can name: components, records, assets and plain structs.
//
// A type is registered once, next to its class, with RR_REGISTER (see Register.h); registration lists each
// editor-set field once (its default is the member's initialiser) and each operation data may call by
// name. Scene loading, template copies, delayed named calls and animation events all go through here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Object.h"

namespace Engine {

class TypeInfo;
struct FieldType;

enum class TypeCategory : uint8_t { GameObject, Component, Record, Asset, Struct };

enum class FieldKind : uint8_t {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Enum,          // stored as an integer; data may also use a registered name
    ObjectRef,     // Ref<GameObject>: a path in the same file, or "@Template"
    ComponentRef,  // Ref<C>: the first C on the object the path names
    Asset,         // T* to a shared asset loaded by name (records, sprites, sounds, ...)
    Struct,        // a plain registered struct held by value
    List,          // std::vector of any of the above
    Event,         // an editor-bound event: persistent calls of operations by name
};

namespace detail {
// One address per member function: ties typed delayed calls to the operation registered for it.
template <auto Fn>
inline constexpr char MethodKey = 0;
}  // namespace detail

enum class ArgKind : uint8_t { None, Bool, Int, Float, String, Object };

// The one argument of an operation called by name. Object arguments are handles.
struct MethodArg {
    ArgKind kind = ArgKind::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    ObjectId object;
};

struct EnumInfo {
    std::vector<std::pair<std::string, int>> values;
    const std::string* NameOf(int v) const;
    bool ValueOf(std::string_view name, int& out) const;
};

struct FieldType {
    FieldKind kind = FieldKind::Int;
    // ComponentRef, Asset, Struct: the referenced or held type. A function, so a type may hold
    // references to its own kind without recursing into its own registration.
    const TypeInfo& (*type)() = nullptr;
    const FieldType* element = nullptr;  // List: the element type
    const EnumInfo* (*enumInfo)() = nullptr;
    ArgKind eventArg = ArgKind::None;  // Event: the argument its invocations carry
    size_t size = 0;                   // Enum: byte size of the stored integer
    // List operations; `list` points to the std::vector.
    size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, size_t n) = nullptr;
    void* (*listAt)(void* list, size_t i) = nullptr;
    // A default-made value of this type and its release: the temporaries of properties.
    void* (*newValue)() = nullptr;
    void (*deleteValue)(void* value) = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    // Address of the field in an instance; `self` is Object* for objects and the struct itself for structs.
    // Null for a property: its value is only reached through `get` and `set`.
    void* (*access)(void* self) = nullptr;
    // A property (RR_PROPERTY): loading, copying and animation read the value with `get` into a value of
    // the field's type and write it back with `set`, so a change always reaches what the setter feeds.
    void (*get)(const void* self, void* value) = nullptr;
    void (*set)(void* self, const void* value) = nullptr;
    const TypeInfo* owner = nullptr;
    // Optional check of a value read from data (`field` points to it); false with a message makes the
    // load fail at this field. For rules the field's type cannot express (a style name inside a text).
    bool (*check)(const void* field, std::string& error) = nullptr;
    // Template references of a record that are loaded only when the record's user asks for them
    // (AssetDatabase::LoadDeferred): a stage's map is needed by the stage, not by a list of stages.
    bool loadedOnUse = false;

    bool IsProperty() const { return set != nullptr; }
};

// A value of a field's type for reading and changing a property: made from the instance's current value,
// written back with Store.
class FieldValue {
public:
    FieldValue(const FieldInfo& f, const void* self);
    ~FieldValue();
    FieldValue(const FieldValue&) = delete;
    FieldValue& operator=(const FieldValue&) = delete;
    void* Get() const { return _value; }
    void Store(void* self) const;

private:
    const FieldInfo& _field;
    void* _value;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    void (*invoke)(Object* self, const MethodArg& arg) = nullptr;
    const TypeInfo* owner = nullptr;
    // The same for every registration of one member function, and for its typed delayed calls.
    const void* key = nullptr;
};

// Which per-frame callbacks a component type overrides; types that override none cost nothing per frame.
enum CallbackFlags : uint32_t {
    CallsStart = 1u << 0,
    CallsFixedUpdate = 1u << 1,
    CallsUpdate = 1u << 2,
    CallsLateUpdate = 1u << 3,
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    TypeCategory category = TypeCategory::Struct;
    uint32_t callbacks = 0;
    Object* (*create)() = nullptr;  // null for abstract types and structs
    std::vector<FieldInfo> fields;  // own fields, in declaration order
    std::vector<MethodInfo> methods;
    // Components: the sibling types an object must also have for this one to work (RR_REQUIRES).
    std::vector<const TypeInfo& (*)()> required;
    // Structs only: a default-made value, for reading defaults.
    void* (*newDefault)() = nullptr;
    void (*deleteDefault)(void*) = nullptr;

    bool IsA(const TypeInfo& other) const;
    const FieldInfo* FindField(std::string_view n) const;    // own and inherited
    const MethodInfo* FindMethod(std::string_view n) const;  // own and inherited
    // Inherited fields first, then own, each in declaration order.
    std::vector<const FieldInfo*> AllFields() const;
    // The first required sibling type (own and inherited) that `has` says is missing, or null.
    template <class Has>
    const TypeInfo* FirstMissing(Has&& has) const {
        for (const TypeInfo* t = this; t; t = t->base)
            for (auto need : t->required)
                if (!has(need())) return &need();
        return nullptr;
    }

    static const TypeInfo* Find(std::string_view name);
    static void Add(TypeInfo* t);
    static std::vector<const TypeInfo*> All();
};

const char* FieldKindName(FieldKind k);
// "needs an EdgeCollider2D on the same object": the fault of a component without a required sibling.
std::string MissingSiblingText(const TypeInfo& missing);

}  // namespace Engine
