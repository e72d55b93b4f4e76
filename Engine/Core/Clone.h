#pragma once
// Deep copies through the registered fields: object trees (templates, Instantiate) and records.
#include <unordered_map>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"

namespace Engine {

// Old object id -> its copy. References to anything in the map are redirected to the copy.
using RemapTable = std::unordered_map<uint64_t, Object*>;
inline uint64_t RemapKey(ObjectId id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }

// Copies every registered field of `type` (inherited ones included) from `src` to `dst`. For objects
// `src`/`dst` are Object*; for structs the struct itself.
void CopyFields(const TypeInfo& type, void* dst, const void* src, const RemapTable* remap);
void CopyValue(const FieldType& t, void* dst, const void* src, const RemapTable* remap);

// A detached, not yet awakened copy of `src` and its subtree; the caller puts it into a world.
GameObject* CloneTree(const GameObject& src);

// A new independent object of the same registered type with the same field values (records).
Object* CloneObject(const Object& src);

}  // namespace Engine
