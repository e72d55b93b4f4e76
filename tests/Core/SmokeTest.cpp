/*
 * Checks that a destroyed object stays reachable through its Ref until the next frame.
 */
#include <gtest/gtest.h>

#include "Engine/Core/World.h"

TEST(WorldSmoke, CreatesAndFreesObjects) {
    Engine::World w;
    auto* g = w.CreateObject("A");
    Engine::Ref<Engine::GameObject> r = g;
    w.Destroy(g);
    EXPECT_TRUE(r);
    w.Frame(1.0 / 60);
    EXPECT_FALSE(r);
}
