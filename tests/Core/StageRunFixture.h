#pragma once
// A small "Gaming" scene in a temporary asset folder: the managers, the panels and bars they reach, a
// follow camera, a plain Creature as the hero and a map whose end point lies at x = 10. Tests choose the
// stage in code, load the scene and step frames of 1/50 s (one physics step each).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Entities/AttackBallSpawner.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Entities/EndPoint.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Stage/StageAsset.h"
#include "tests/Support/TestSupport.h"

namespace StageRun {

class StageRunTest : public ::testing::Test {
public:
    static constexpr double Frame = 0.02;

    void SetUp() override;
    void TearDown() override;

    // A stage with the test map (or none) and the given flags; owned by the fixture.
    Stage::StageAsset& MakeStage(bool boss = false, const char* mapTemplate = "Map");
    // Loads the Gaming scene with `stage` as the stage to play.
    void Load(Stage::StageAsset& stage, const char* scene = "Gaming");
    void Frames(int n);
    // Steps until `done` holds or `limit` frames passed; the frames taken.
    template <class F>
    int FramesUntil(F done, int limit = 1000) {
        int n = 0;
        while (!done() && n < limit) {
            world.Frame(Frame);
            ++n;
        }
        return n;
    }

    Core::GamingManager& Manager() { return *Core::GamingManager::Instance(); }
    Core::GamingRecorder& Recorder() { return *Core::GamingRecorder::Instance(); }
    Entities::Creature& Hero() { return *Manager().Hero(); }
    void PlaceHero(float x, float y = 0);
    bool Active(const char* path) const;
    // Makes `name` the current profile, held in a save folder of the test's own.
    Player::PlayerSave& UseProfile(const std::string& name);

    TestSupport::TempDir dir;
    Engine::World world;
    std::unique_ptr<Stage::StageAsset> stage;
    std::string oldDataHome;
};

}  // namespace StageRun
