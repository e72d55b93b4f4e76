// The contact pair index against a plain list: thousands of pairs coming and going in a random order,
// through the index's growth and many wrapped probe runs, must be found (either way round), not found
// once gone, and walked in the order they began.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Physics/ContactPairs.h"

using namespace Engine;

namespace {

TEST(ContactPairIndex, FindsEveryLivePairAndWalksThemInTheOrderTheyBegan) {
    // Colliders stand in as addresses only; a few of them so many pairs share one.
    std::vector<char> colliders(40);
    auto at = [&](int i) { return reinterpret_cast<PhysicsCollider*>(&colliders[static_cast<size_t>(i)]); };
    struct Live {
        int a, b;
        uint64_t serial;
    };
    std::vector<Live> live;  // in the order they began
    ContactPairs pairs;
    RandomSource random(11);
    for (int round = 0; round < 20000; ++round) {
        int a = random.Range(0, 40), b = random.Range(0, 40);
        if (a == b) continue;
        auto it = std::find_if(live.begin(), live.end(), [&](const Live& l) {
            return (l.a == a && l.b == b) || (l.a == b && l.b == a);
        });
        ContactPair* found = pairs.Find(at(b), at(a));
        if (it == live.end()) {
            ASSERT_EQ(found, nullptr) << "round " << round;
            // More begins than ends early on, so the index grows past its first size.
            if (round > 10000 && random.Range(0, 3) == 0) continue;
            live.push_back({a, b, pairs.Add(at(a), at(b)).serial});
        } else {
            ASSERT_NE(found, nullptr) << "round " << round;
            ASSERT_EQ(found->serial, it->serial);
            if (random.Range(0, 2) == 0) {
                pairs.Erase(*found);
                live.erase(it);
            }
        }
    }
    ASSERT_GT(live.size(), 300u);
    ASSERT_EQ(pairs.Size(), live.size());
    size_t i = 0;
    for (const ContactPair* p = pairs.First(); p; p = p->next, ++i) {
        ASSERT_LT(i, live.size());
        EXPECT_EQ(p->serial, live[i].serial);
        EXPECT_EQ(p->a, at(live[i].a));
    }
    EXPECT_EQ(i, live.size());
}

}  // namespace
