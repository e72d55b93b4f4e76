#pragma once
// Sends attack balls into a boss stage ahead of the hero at shuffled intervals and heights, once a
// trigger has activated its object (which starts inactive). The first ball comes 5 s after that.
#include <array>
#include <memory>

#include "Scripts/Utils/PseudoRandomGenerator.h"
#include "Scripts/Utils/SingleBehaviour.h"

namespace Entities {

class AttackBallSpawner : public Utils::SingleBehaviour<AttackBallSpawner> {
    RR_TYPE(AttackBallSpawner)
public:
    static constexpr std::array<float, 9> SpawnTimes = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f};
    // Balls appear this far ahead of the hero and move right at this speed; each lives this long.
    static constexpr float SpawnAhead = 23.f;
    static constexpr float BallSpeed = 3.f;
    static constexpr float BallLifetime = 10.f;

    Engine::Ref<Engine::GameObject> attackBall;

    // World y of the spawn band and its range around it; set by the trigger that starts the spawner.
    float Baseline = 0;
    float SpawnYRangeMin = -1;
    float SpawnYRangeMax = 6;

    void Start() override;
    void Update() override;

private:
    void Spawn();

    float _time = 0;
    float _spawnTime = 5;
    std::unique_ptr<Utils::PseudoRandomGenerator<float>> _spawnTimeGenerator;
};

}  // namespace Entities
