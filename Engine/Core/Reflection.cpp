/*
 * Keeps the table of registered types by name. Lookups of fields and methods start at the type
 * itself and follow the base links up, so inherited members need no copies. Event calls reach
 * their targets through registered methods, and property values are edited in a temporary that the
 * setter writes back.
 */
#include "Engine/Core/Reflection.h"

#include <map>

#include "Engine/Core/Event.h"

namespace Engine {
namespace {
// A static inside a function is built on first use, so types registered while other files' statics
// are being set up find the map ready.
std::map<std::string, TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, TypeInfo*, std::less<>> m;
    return m;
}
}  // namespace

const std::string* EnumInfo::NameOf(int v) const {
    for (auto& [n, x] : values)
        if (x == v) return &n;
    return nullptr;
}

bool EnumInfo::ValueOf(std::string_view name, int& out) const {
    for (auto& [n, x] : values)
        if (n == name) {
            out = x;
            return true;
        }
    return false;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Own fields are searched before the base's, so a derived field hides an inherited one of the same
// name.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    // Collected from derived to base, then walked backwards to put the root's fields first.
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    auto& m = Types();
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

void TypeInfo::Add(TypeInfo* t) {
    Types()[t->name] = t;
}

std::vector<const TypeInfo*> TypeInfo::All() {
    std::vector<const TypeInfo*> out;
    // The map is sorted, so the order goes by name and not by registration.
    for (auto& [n, t] : Types()) out.push_back(t);
    return out;
}

const char* FieldKindName(FieldKind k) {
    switch (k) {
        case FieldKind::Bool:
            return "a boolean";
        case FieldKind::Int:
            return "an integer";
        case FieldKind::Float:
            return "a number";
        case FieldKind::String:
            return "a text";
        case FieldKind::Vec2:
            return "a 2D vector [x, y]";
        case FieldKind::Vec3:
            return "a 3D vector [x, y, z]";
        case FieldKind::Color:
            return "a colour [r, g, b, a] or \"#rrggbb(aa)\"";
        case FieldKind::Enum:
            return "an enumeration value (integer or name)";
        case FieldKind::ObjectRef:
            return "an object path or \"@Template\"";
        case FieldKind::ComponentRef:
            return "an object path or \"@Template\"";
        case FieldKind::Asset:
            return "an asset name";
        case FieldKind::Struct:
            return "an object of fields";
        case FieldKind::List:
            return "a list";
        case FieldKind::Event:
            return "a list of calls";
    }
    return "a value";
}

void EventBase::InvokePersistent(const MethodArg* dynamicArg) const {
    static const MethodArg none;
    for (const PersistentCall& c : calls) {
        // Resolved for each call, so a target already freed is skipped and the rest still run.
        Object* target = Object::Resolve(c.target);
        if (!target || !c.method) continue;
        // A dynamic call takes the value passed by the event, or an empty argument (0, false, no
        // text) if there is none; other calls use their stored one.
        const MethodArg& a = c.dynamic && dynamicArg ? *dynamicArg : (c.dynamic ? none : c.arg);
        c.method->invoke(target, a);
    }
}

std::string MissingSiblingText(const TypeInfo& missing) {
    bool vowel =
        !missing.name.empty() && std::string_view("AEIOU").find(missing.name[0]) != std::string_view::npos;
    return std::string("needs ") + (vowel ? "an " : "a ") + missing.name + " on the same object";
}

// Needs a property, since get is null for plain fields. The field info is held by reference and
// must outlive this value.
FieldValue::FieldValue(const FieldInfo& f, const void* self) : _field(f), _value(f.type->newValue()) {
    f.get(self, _value);
}

FieldValue::~FieldValue() {
    // The pointer is untyped, so the field type that made the value must delete it.
    _field.type->deleteValue(_value);
}

void FieldValue::Store(void* self) const {
    _field.set(self, _value);
}

}  // namespace Engine
