#pragma once
// Base of everything that lives in a scene (objects and their components) and the handles that refer to it.
//
// Every Object takes a slot in one process-wide table; a handle (Ref<T>) holds the slot index and the
// slot's generation at the time it was taken. When the object is freed the generation moves on, so
// every handle to it reads as none from then on: using a destroyed target is never undefined behaviour.
#include <cstdint>
#include <string>
#include <type_traits>

namespace Engine {

class TypeInfo;
class Object;

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

namespace Detail {
// The process-wide slot table as handles read it: resolving is on every hot path (each behaviour's
// references, every animated curve), so it is inline; Object.cpp keeps these current as the table grows.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
extern const ObjectSlot* g_objectSlots;
extern uint32_t g_objectSlotCount;
}  // namespace Detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    const std::string& Name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }

    // The registered type of this object (see Reflection.h). Every registered class overrides it.
    virtual const TypeInfo& Type() const = 0;

    // True from the moment Destroy is asked for; the object is freed at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    // Looks a live object up by id; nullptr when it has been freed.
    static Object* Resolve(ObjectId id) {
        if (id.index == 0 || id.index >= Detail::g_objectSlotCount) return nullptr;
        const Detail::ObjectSlot& s = Detail::g_objectSlots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static size_t LiveCount();

protected:
    std::string _name;
    bool _destroying = false;
    friend class World;

private:
    ObjectId _id;
};

// A handle that knows when its target is gone. Cheap to copy; compare and test like a pointer.
template <class T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(const T* p) : _id(p ? static_cast<const Object*>(p)->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _id(o.Id()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(_id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    ObjectId Id() const { return _id; }

private:
    ObjectId _id;
};

}  // namespace Engine
