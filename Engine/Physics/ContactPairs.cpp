#include "Engine/Physics/ContactPairs.h"

#include <utility>

namespace Engine {

namespace {

// The same for (a, b) and (b, a). Addresses differ from run to run; that is harmless, as the index is
// only ever looked up, never walked.
size_t HashOf(const PhysicsCollider* a, const PhysicsCollider* b) {
    auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    if (y < x) std::swap(x, y);
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<size_t>(h);
}

bool Joins(const ContactPair& p, const PhysicsCollider* a, const PhysicsCollider* b) {
    return (p.a == a && p.b == b) || (p.a == b && p.b == a);
}

}  // namespace

ContactPairs::ContactPairs() : _slots(512, nullptr) {
    _spare.reserve(256);
}

ContactPair* ContactPairs::Find(const PhysicsCollider* a, const PhysicsCollider* b) const {
    const size_t mask = _slots.size() - 1;
    for (size_t i = HashOf(a, b) & mask;; i = (i + 1) & mask) {
        ContactPair* p = _slots[i];
        if (!p) return nullptr;
        if (Joins(*p, a, b)) return p;
    }
}

size_t ContactPairs::SlotOf(const ContactPair& p) const {
    const size_t mask = _slots.size() - 1;
    size_t i = HashOf(p.a, p.b) & mask;
    while (_slots[i] != &p) i = (i + 1) & mask;
    return i;
}

void ContactPairs::Grow() {
    std::vector<ContactPair*> old(_slots.size() * 2, nullptr);
    old.swap(_slots);
    const size_t mask = _slots.size() - 1;
    for (ContactPair* p : old) {
        if (!p) continue;
        size_t i = HashOf(p->a, p->b) & mask;
        while (_slots[i]) i = (i + 1) & mask;
        _slots[i] = p;
    }
}

ContactPair& ContactPairs::Add(PhysicsCollider* a, PhysicsCollider* b) {
    if (2 * (_size + 1) > _slots.size()) Grow();  // at most half full keeps the probes short
    ContactPair* p;
    if (_spare.empty()) {
        p = &_records.emplace_back();
    } else {
        p = _spare.back();
        _spare.pop_back();
    }
    *p = ContactPair{};
    p->serial = _nextSerial++;
    p->a = a;
    p->b = b;
    p->prev = _last;
    (_last ? _last->next : _first) = p;
    _last = p;
    const size_t mask = _slots.size() - 1;
    size_t i = HashOf(a, b) & mask;
    while (_slots[i]) i = (i + 1) & mask;
    _slots[i] = p;
    ++_size;
    return *p;
}

void ContactPairs::Erase(ContactPair& p) {
    // Out of the index by shifting back the entries of the probe run that follows, so no markers of
    // removed entries pile up.
    const size_t mask = _slots.size() - 1;
    size_t hole = SlotOf(p);
    for (size_t j = (hole + 1) & mask; _slots[j]; j = (j + 1) & mask) {
        size_t home = HashOf(_slots[j]->a, _slots[j]->b) & mask;
        // The entry may fill the hole unless its home lies cyclically in (hole, j].
        bool stays = hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (stays) continue;
        _slots[hole] = _slots[j];
        hole = j;
    }
    _slots[hole] = nullptr;

    (p.prev ? p.prev->next : _first) = p.next;
    (p.next ? p.next->prev : _last) = p.prev;
    p = ContactPair{};
    _spare.push_back(&p);
    --_size;
}

}  // namespace Engine
