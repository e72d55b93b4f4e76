/*
 * Copies objects by walking their registered fields. A tree takes two passes: the first builds
 * every object and component and notes which copy belongs to which old id, the second fills the
 * component fields and redirects references that point inside the tree. The order matters because
 * a field may refer to an object that is cloned after its owner. A single object is copied without
 * a table, so its references stay as they are in the source.
 */
#include "Engine/Core/Clone.h"

#include <cstring>

#include "Engine/Core/Event.h"

namespace Engine {

namespace {
// Treats a reference field as a bare ObjectId whatever type it refers to, so reference fields must
// keep that layout.
ObjectId& RefId(void* refField) {
    return *static_cast<ObjectId*>(refField);
}

// An id that is not in the table comes back unchanged, so a reference out of the cloned tree still
// leads to the original target.
ObjectId Remapped(ObjectId id, const RemapTable* remap) {
    if (!remap || id.index == 0) return id;
    Object* to = remap->Find(id);
    return to ? to->Id() : id;
}
}  // namespace

void CopyValue(const FieldType& t, void* dst, const void* src, const RemapTable* remap) {
    switch (t.kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(dst) = *static_cast<const bool*>(src);
            break;
        case FieldKind::Int:
            *static_cast<int*>(dst) = *static_cast<const int*>(src);
            break;
        case FieldKind::Float:
            *static_cast<float*>(dst) = *static_cast<const float*>(src);
            break;
        case FieldKind::String:
            *static_cast<std::string*>(dst) = *static_cast<const std::string*>(src);
            break;
        case FieldKind::Vec2:
            *static_cast<Vec2*>(dst) = *static_cast<const Vec2*>(src);
            break;
        case FieldKind::Vec3:
            *static_cast<Vec3*>(dst) = *static_cast<const Vec3*>(src);
            break;
        case FieldKind::Color:
            *static_cast<Color*>(dst) = *static_cast<const Color*>(src);
            break;
        case FieldKind::Enum:
            // Enum fields can differ in width, so the registered size decides how many bytes are
            // copied.
            std::memcpy(dst, src, t.size);
            break;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            RefId(dst) = Remapped(*static_cast<const ObjectId*>(src), remap);
            break;
        // Only the pointer is copied: source and copy share the asset.
        case FieldKind::Asset:
            *static_cast<void**>(dst) = *static_cast<void* const*>(src);
            break;
        case FieldKind::Struct:
            CopyFields(t.type(), dst, src, remap);
            break;
        case FieldKind::List: {
            size_t n = t.listSize(src);
            // The destination takes the source's length first, so each index below n has an
            // element to copy into.
            t.listResize(dst, n);
            for (size_t i = 0; i < n; ++i)
                CopyValue(*t.element, t.listAt(dst, i), t.listAt(const_cast<void*>(src), i), remap);
            break;
        }
        case FieldKind::Event: {
            auto* d = static_cast<EventBase*>(dst);
            d->calls = static_cast<const EventBase*>(src)->calls;
            // The copied calls still carry the source's targets until this loop redirects them.
            for (auto& c : d->calls) c.target = Remapped(c.target, remap);
            break;
        }
    }
}

void CopyFields(const TypeInfo& type, void* dst, const void* src, const RemapTable* remap) {
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const FieldInfo& f : t->fields) {
            if (f.IsProperty()) {
                // A property is read into a temporary value and stored from there, instead of
                // being copied through field addresses.
                FieldValue value(f, src);
                value.Store(dst);
            } else {
                CopyValue(*f.type, f.access(dst), f.access(const_cast<void*>(src)), remap);
            }
        }
}

class ObjectCloner {
public:
    RemapTable map;
    std::vector<std::pair<Component*, const Component*>> components;

    GameObject* Clone(const GameObject& src, GameObject* parent) {
        auto* g = new GameObject(src.Name());
        g->_activeSelf = src._activeSelf;
        g->_transform._localPosition = src._transform._localPosition;
        g->_transform._localEuler = src._transform._localEuler;
        g->_transform._localScale = src._transform._localScale;
        g->_transform._parent = parent;
        map.Add(src.Id(), g);
        g->_components.reserve(src._components.size());
        for (auto& c : src._components) {
            const TypeInfo& type = c->Type();
            auto* copy = static_cast<Component*>(type.create());
            copy->_gameObject = g;
            copy->_callbacks = type.callbacks;
            copy->_enabled = c->_enabled;
            copy->SetName(c->Name());
            // From here the new object owns the copy; the table and the pair list only point to
            // it.
            g->_components.emplace_back(copy);
            map.Add(c->Id(), copy);
            components.emplace_back(copy, c.get());
        }
        g->_transform._children.reserve(src._transform._children.size());
        for (GameObject* ch : src._transform._children) g->_transform._children.push_back(Clone(*ch, g));
        return g;
    }
};

GameObject* CloneTree(const GameObject& src) {
    ObjectCloner cloner;
    cloner.map.Reserve(64);
    cloner.components.reserve(32);
    GameObject* root = cloner.Clone(src, nullptr);
    // Find does a binary search, so sorting has to come after the last Add and before the first
    // lookup.
    cloner.map.Seal();
    // If component A refers to its sibling B and their copies are A2 and B2, A2's field gets the
    // id of B2, not of B.
    for (auto& [dst, from] : cloner.components)
        CopyFields(from->Type(), static_cast<Object*>(dst), static_cast<const Object*>(from), &cloner.map);
    return root;
}

Object* CloneObject(const Object& src) {
    const TypeInfo& type = src.Type();
    // A type without a create function cannot be copied, so callers must be ready for null.
    if (!type.create) return nullptr;
    Object* copy = type.create();
    copy->SetName(src.Name());
    CopyFields(type, copy, &src, nullptr);
    return copy;
}

}  // namespace Engine
