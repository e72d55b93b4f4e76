#pragma once
// What a scripted stage run writes (rotrunner --stage ... --trace FILE):
//   - with a trace file, one JSON line per physics step, after the world step and its contacts:
//       {"step":12,"t":0.24,"x":..,"y":..,"vx":..,"vy":..,"animation":"Run","health":100,"mana":0,
//        "rage":0,"jumpsLeft":2,"standing":"land"}
//     The figures come from the hero's Creature::FillTrace (the hero adds its moves, mana, rage, jumps).
//   - at the end, one JSON line with the outcome:
//       {"outcome":"win","reason":"end point","time":3.52,"coins":4,"injuries":0,"status":7}
//     outcome is "win", "defeat", "error" (the stage could not be loaded) or "unfinished" (the run was
//     stopped first); status is the stage result of a win, else null.
#include <cstdio>
#include <string>

#include "Engine/App/Application.h"
#include "Engine/Core/World.h"

namespace Core {

class GamingManager;

class StageRunReport : public Engine::PlatformModule, public Engine::WorldSystem {
public:
    // An empty path writes no trace.
    // With `endWithStage`, the program stops once the stage has ended (its outcome panel shows) or could
    // not be loaded: headless runs end by themselves.
    StageRunReport(std::string tracePath, bool endWithStage);
    ~StageRunReport() override;

    bool Start(Engine::World& world, const Engine::Options& options, std::string& error) override;
    void Stop() override;
    bool KeepRunning() override;
    void PhysicsStep(float dt) override;

    // The outcome line of the manager's run (no line end).
    static std::string OutcomeLine(const GamingManager* manager);
    // The outcome line of a run that failed before or outside the stage: {"outcome":"error",...}.
    static std::string ErrorLine(const std::string& reason);
    // The trace line of the current physics step, into `buffer`; false when there is no hero.
    static bool TraceLine(const GamingManager& manager, const Engine::Clock& clock, char* buffer,
                          size_t size);

private:
    std::string _tracePath;
    std::FILE* _trace = nullptr;
    Engine::World* _world = nullptr;
    bool _endWithStage = false;
};

}  // namespace Core
