#pragma once
// Deep copies through the registered fields: object trees (templates, Instantiate) and records.
#include <algorithm>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"

namespace Engine {

// Old object id -> its copy. References to anything in the table are redirected to the copy. Filled
// once, sorted, then only looked up: a flat table beats a hash map for the few dozen objects of a template.
class RemapTable {
public:
    void Reserve(size_t n) { _entries.reserve(n); }
    void Add(ObjectId from, Object* to) { _entries.push_back({Key(from), to}); }
    void Seal() {
        std::sort(_entries.begin(), _entries.end(), [](auto& a, auto& b) { return a.first < b.first; });
    }
    Object* Find(ObjectId id) const {
        uint64_t k = Key(id);
        auto it = std::lower_bound(_entries.begin(), _entries.end(), k,
                                   [](auto& e, uint64_t x) { return e.first < x; });
        return it != _entries.end() && it->first == k ? it->second : nullptr;
    }

private:
    static uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }
    std::vector<std::pair<uint64_t, Object*>> _entries;
};

// Copies every registered field of `type` (inherited ones included) from `src` to `dst`. For objects
// `src`/`dst` are Object*; for structs the struct itself.
void CopyFields(const TypeInfo& type, void* dst, const void* src, const RemapTable* remap);
void CopyValue(const FieldType& t, void* dst, const void* src, const RemapTable* remap);

// A detached, not yet awakened copy of `src` and its subtree; the caller puts it into a world.
GameObject* CloneTree(const GameObject& src);

// A new independent object of the same registered type with the same field values (records).
Object* CloneObject(const Object& src);

}  // namespace Engine
