#pragma once
// Inside of the physics module: the collider pairs in contact, found by their two colliders through a
// hash index and walked in the order they began (that order decides the order of exits and ends).
// Records are pooled and the index only grows, so a steady stream of contacts allocates nothing.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace Engine {

struct PhysicsCollider;

// A contact between two colliders that began and has not been delivered as ended yet. Box2D contacts
// are per fixture; `count` adds them up so a collider pair begins and ends once.
struct ContactPair {
    uint64_t serial = 0;  // 0 once the record is back in the pool
    PhysicsCollider* a = nullptr;
    PhysicsCollider* b = nullptr;
    int count = 0;
    uint32_t seenStep = 0;    // manual pairs: last step the overlap was found
    bool trigger = false;     // kind when it began; it ends as the same kind
    bool reported = false;    // its begin was delivered
    bool ending = false;      // its end is queued
    bool manual = false;      // found by the kinematic trigger pass, not by Box2D
    bool handedOver = false;  // handed to Box2D, which has not reported it yet

    ContactPair* next = nullptr;  // in the order pairs began
    ContactPair* prev = nullptr;
};

class ContactPairs {
public:
    ContactPairs();
    ContactPairs(const ContactPairs&) = delete;
    ContactPairs& operator=(const ContactPairs&) = delete;

    // The pair of these two colliders, in either order; none when they are not in contact.
    ContactPair* Find(const PhysicsCollider* a, const PhysicsCollider* b) const;
    // A new pair after all others, with the next serial. The two must not have one yet.
    ContactPair& Add(PhysicsCollider* a, PhysicsCollider* b);
    void Erase(ContactPair& p);

    ContactPair* First() const { return _first; }
    size_t Size() const { return _size; }

private:
    size_t SlotOf(const ContactPair& p) const;
    void Grow();

    std::deque<ContactPair> _records;  // stable addresses
    std::vector<ContactPair*> _spare;
    std::vector<ContactPair*> _slots;  // open addressing, linear probing; size a power of two
    ContactPair* _first = nullptr;
    ContactPair* _last = nullptr;
    size_t _size = 0;
    uint64_t _nextSerial = 1;
};

}  // namespace Engine
