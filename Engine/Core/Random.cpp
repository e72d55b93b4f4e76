/*
 * Draws 32-bit numbers from a 64-bit state and maps them to floats and integers. Results depend on
 * the seed and the order of calls. The free functions use the current world's source, or one
 * shared fallback when there is none.
 */
#include "Engine/Core/Random.h"

#include "Engine/Core/World.h"

namespace Engine {

void RandomSource::Seed(uint64_t seed) {
    _seed = seed;
    _state = 0;
    // An odd increment gives the state its full period of 2^64.
    _inc = (seed << 1u) | 1u;
    NextU32();
    _state += seed;
    NextU32();
}

uint32_t RandomSource::NextU32() {
    uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

float RandomSource::Value() {
    // 24 bits give every float step of [0, 1] with 1 reachable.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float RandomSource::Range(float a, float b) {
    return a + (b - a) * Value();
}

int RandomSource::Range(int a, int b) {
    // An empty range uses up no draw.
    if (b <= a) return a;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Lemire's unbiased bounded draw.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        // For a span of 6 this is 2^32 mod 6 = 4, so low values 0 to 3 are redrawn and each result
        // keeps equal odds.
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(a + static_cast<int64_t>(m >> 32));
}

namespace Random {
static RandomSource& Src() {
    static RandomSource fallback;
    World* w = World::Current();
    return w ? w->random() : fallback;
}
void InitState(uint64_t seed) {
    Src().Seed(seed);
}
float Value() {
    return Src().Value();
}
float Range(float a, float b) {
    return Src().Range(a, b);
}
int Range(int a, int b) {
    return Src().Range(a, b);
}
}  // namespace Random

}  // namespace Engine
