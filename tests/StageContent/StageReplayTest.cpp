// The test stages played from their committed replays, in this process: the real Gaming scene and the
// stage records, templates and art of Assets/, with physics, animation and the replayed keys. Each run
// must end with the outcome line written in its replay, and a win must be saved into the profile's file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/App/Options.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Settings.h"
#include "Engine/Input/InputRecording.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/StageRunReport.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Player/SaveUtil.h"
#include "Scripts/Stage/StageAsset.h"
#include "tests/Support/TestSupport.h"

namespace {

const std::string Replays = std::string(ROTRUNNER_SOURCE_ASSETS) + "/../tests/StageContent/Replays/";

// The value of the "# key: value" comment of a replay file.
std::string ReplayNote(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    const std::string prefix = "# " + key + ": ";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return {};
}

struct Played {
    std::string outcome;
    bool ended = false;
};

class StageReplay : public ::testing::Test {
protected:
    void SetUp() override {
        _oldRoot = Engine::AssetDatabase::Root();
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
        if (const char* d = std::getenv("XDG_DATA_HOME")) _oldDataHome = d;
        setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
        Engine::Settings::Main().Open(dir.File("settings.json"));  // the default keys
        Core::GamingManager::SetUsingStage(nullptr);
        Player::PlayerManager::SetCurrentPlayer(nullptr);
    }
    void TearDown() override {
        Core::GamingManager::SetUsingStage(nullptr);
        Player::PlayerManager::SetCurrentPlayer(nullptr);
        if (_oldDataHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", _oldDataHome.c_str(), 1);
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetRoot(_oldRoot);
        Engine::Time::SetTimeScale(1);
    }

    // Plays `replay` on its stage as `rotrunner --stage S --headless --replay R` does, until the outcome
    // panel shows.
    Played Play(const std::string& replay) {
        Played p;
        Engine::World world;
        Engine::PhysicsSystem physics(world);
        Engine::AnimationSystem animation(world);
        world.AddSystem(&animation);
        Engine::InputSystem input;
        Engine::Options options;
        options.headless = true;
        std::string error;
        EXPECT_TRUE(input.Start(world, options, error)) << error;
        Engine::InputRecording recording;
        EXPECT_TRUE(recording.Load(replay, error)) << error;
        Stage::StageAsset* stage = Stage::StageAsset::Load(ReplayNote(replay, "stage"), error);
        EXPECT_NE(stage, nullptr) << error;
        if (!stage) return p;
        Core::GamingManager::SetUsingStage(stage);
        world.SetSceneLoader(&Engine::AssetDatabase::BuildScene);
        EXPECT_TRUE(world.LoadSceneNow("Gaming", error)) << error;
        input.StartReplay(std::move(recording));
        Core::GamingManager* gm = Core::GamingManager::Instance();
        for (int frame = 0; gm && frame < 60 * 120 && !(p.ended = gm->RunEnded()); ++frame)
            world.Frame(options.frameTime);
        p.outcome = Core::StageRunReport::OutcomeLine(gm);
        input.Stop();
        world.RemoveSystem(&animation);
        for (Engine::GameObject* g : std::vector<Engine::GameObject*>(world.Roots())) world.Destroy(g);
        world.Frame(0);
        return p;
    }

    Player::PlayerSave SavedProfile(const std::string& name) {
        Player::PlayerSave saved;
        std::string error;
        EXPECT_TRUE(
            Player::SaveUtil::Load(Player::PlayerManager::PlayerFolderPath() + "/" + name, saved, error))
            << error;
        return saved;
    }

    TestSupport::TempDir dir;

private:
    std::string _oldRoot, _oldDataHome;
};

TEST_F(StageReplay, EachTestStageIsWonFromItsReplayAndTheResultIsSaved) {
    struct Case {
        const char* replay;
        int id;
        int completedBefore;  // stages of the profile already won (the story opens them in order)
        Stage::StageStatus saved;
        int coins;
    };
    const Case cases[] = {
        // Meadow: every coin, one scratch from the first plant (at most one allowed): both goals.
        {"MeadowWin.replay", 0, 0, Stage::StageStatus::ReachedBothGoals, 24},
        // Rooftops: 15 coins and not a scratch: both goals and no damage.
        {"RooftopsWin.replay", 1, 1, Stage::StageStatus::ReachedBothGoalsAndNoDamage, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        const std::string file = Replays + c.replay;
        const std::string name = std::string("p") + std::to_string(c.id);
        auto profile = std::make_unique<Player::PlayerSave>(name);
        profile->coinCount = 5;
        for (int i = 0; i < c.completedBefore; ++i)
            profile->stageGoalStatusList.push_back(Stage::StageStatus::CompletedOnly);
        Player::PlayerManager::SetCurrentPlayer(std::move(profile));

        Played p = Play(file);
        EXPECT_TRUE(p.ended) << "the win panel never showed";
        EXPECT_EQ(p.outcome, ReplayNote(file, "outcome"));

        Player::PlayerSave saved = SavedProfile(name);
        ASSERT_EQ(saved.stageGoalStatusList.size(), static_cast<size_t>(c.id + 1));
        EXPECT_EQ(saved.GetStageStatus(c.id), c.saved);
        EXPECT_EQ(saved.coinCount, 5 + c.coins);
    }
}

TEST_F(StageReplay, FallingIntoAGapLosesAndSavesNothing) {
    const std::string file = Replays + "MeadowFall.replay";
    Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("faller"));
    Played p = Play(file);
    EXPECT_TRUE(p.ended) << "the defeat panel never showed";
    EXPECT_EQ(p.outcome, ReplayNote(file, "outcome"));
    EXPECT_NE(p.outcome.find("\"reason\":\"fall\""), std::string::npos) << p.outcome;
    std::ifstream none(Player::PlayerManager::PlayerFolderPath() + "/faller");
    EXPECT_FALSE(none.good()) << "a lost stage writes no save file";
}

TEST_F(StageReplay, TheStagesPassTheMapCheck) {
    for (const char* name : {"Stages/Meadow", "Stages/Rooftops"}) {
        std::string error;
        Stage::StageAsset* stage = Stage::StageAsset::Load(name, error);
        ASSERT_NE(stage, nullptr) << error;
        EXPECT_TRUE(stage->Validate(error)) << error;
    }
}

}  // namespace
