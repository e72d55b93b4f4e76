#pragma once
// The seedable random source shared by the game. Same seed, same draws, on every platform: the
// generator (PCG32) and the mappings to ranges are our own, not the standard library's.
#include <cstdint>

namespace Engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(uint64_t seed);
    // Back to the first draw of the last seed.
    void Restart() { Seed(_seed); }
    uint32_t NextU32();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [a, b], both ends included.
    float Range(float a, float b);
    // Uniform integer from a up to but excluding b; a when b <= a.
    int Range(int a, int b);

private:
    uint64_t _state = 0, _inc = 0, _seed = 0;
};

// The current world's source.
namespace Random {
void InitState(uint64_t seed);
float Value();
float Range(float a, float b);
int Range(int a, int b);
}  // namespace Random

}  // namespace Engine
