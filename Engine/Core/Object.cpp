#include "Engine/Core/Object.h"

#include <vector>

namespace Engine {

namespace Detail {
const ObjectSlot* g_objectSlots = nullptr;
uint32_t g_objectSlotCount = 0;
}  // namespace Detail

namespace {

using Slot = Detail::ObjectSlot;

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default ObjectId never resolves
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

// Never destroyed: objects held by other statics (the asset cache) are freed during static destruction,
// in an order that may come after this table's own destructor would have run.
Registry& Reg() {
    static Registry& r = *new Registry;
    return r;
}

}  // namespace

Object::Object() {
    Registry& r = Reg();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
        Detail::g_objectSlots = r.slots.data();
        Detail::g_objectSlotCount = static_cast<uint32_t>(r.slots.size());
    }
    r.slots[index].object = this;
    _id = {index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = Reg();
    Slot& s = r.slots[_id.index];
    s.object = nullptr;
    ++s.generation;
    r.freeList.push_back(_id.index);
    --r.live;
}

size_t Object::LiveCount() {
    return Reg().live;
}

}  // namespace Engine
