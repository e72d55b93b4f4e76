// The test stages played from their committed replays, in this process: the real Gaming scene and the
// stage records, templates and art of Assets/, with physics, animation and the replayed keys. Each run
// must end with the outcome line written in its replay, and a win must be saved into the profile's file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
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
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/StageRunReport.h"
#include "Scripts/Entities/DaveHead.h"
#include "Scripts/Entities/EndPoint.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/ZombieLamp.h"
#include "Scripts/Features/CollisionDamage.h"
#include "Scripts/Features/DropOnTouch.h"
#include "Scripts/Features/FloatingEffect.h"
#include "Scripts/Features/MoveController.h"
#include "Scripts/Features/RotateController.h"
#include "Scripts/Features/Shooter.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Player/SaveUtil.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/Stage/StageMapCheck.h"
#include "tests/Support/AllocationCounter.h"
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
    float endX = 0;  // where the map's end point stands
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
    // panel shows; with a trace path, as `--trace PATH` does.
    Played Play(const std::string& replay, const std::string& tracePath = "") {
        Played p;
        Engine::World world;
        Engine::PhysicsSystem physics(world);
        Engine::AnimationSystem animation(world);
        world.AddSystem(&animation);
        Engine::InputSystem input;
        Engine::Options options;
        options.headless = true;
        world.random().Seed(options.seed);  // the program's default seed: the props' random draws match
        std::string error;
        EXPECT_TRUE(input.Start(world, options, error)) << error;
        // After the physics module, as the program adds it.
        Core::StageRunReport report(tracePath, false);
        EXPECT_TRUE(report.Start(world, options, error)) << error;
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
        for (int frame = 0; gm && frame < 60 * 120 && !(p.ended = gm->RunEnded()); ++frame) {
            world.Frame(options.frameTime);
            if (frame == 100 && midway) midway(report);
            if (everyFrame) everyFrame(world);
        }
        p.outcome = Core::StageRunReport::OutcomeLine(gm);
        if (Entities::EndPoint* end = Entities::EndPoint::Instance()) p.endX = end->transform().Position().x;
        report.Stop();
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
    // Called once, 100 frames into a run, with the run's report.
    std::function<void(Core::StageRunReport&)> midway;
    // Called after every frame of a run.
    std::function<void(Engine::World&)> everyFrame;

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

// The enemies gallery, played from its replay: the fans, the thrown seeds, the spinning, bobbing,
// bouncing and dropping props, the head rolling off into the gap, and the lamp clearing the last plants
// before the hero reaches them.
TEST_F(StageReplay, TheEnemiesGalleryShowsEachBehaviourAtWork) {
    size_t mostSporesAtOnce = 0;
    float highestSeed = -100, skullLow = 100, skullHigh = -100, wheelTurn = 0;
    bool headRolled = false, headGone = false, slabDropped = false, lastPlantsClearedAhead = false;
    float heroX = 0;
    everyFrame = [&](Engine::World& w) {
        std::vector<Features::MoveController*> movers;
        w.FindObjectsOfType(movers);
        size_t spores = 0;
        for (Features::MoveController* m : movers) {
            const std::string& n = m->gameObject()->Name();
            spores += n == "Spore";
            if (n == "Seed") highestSeed = std::max(highestSeed, m->transform().Position().y);
        }
        mostSporesAtOnce = std::max(mostSporesAtOnce, spores);
        if (auto* hero = Character::ZombieCharacter::Current()) heroX = hero->transform().Position().x;
        auto* head = w.FindObjectOfType<Entities::DaveHead>();
        if (head && head->Active()) headRolled = true;
        if (headRolled && !head) headGone = true;
        std::vector<Features::DropOnTouch*> slabs;
        w.FindObjectsOfType(slabs);
        for (Features::DropOnTouch* d : slabs) slabDropped |= d->Triggered();
        std::vector<Features::FloatingEffect*> floats;
        w.FindObjectsOfType(floats);
        for (Features::FloatingEffect* f : floats) {
            skullLow = std::min(skullLow, f->transform().Position().y);
            skullHigh = std::max(skullHigh, f->transform().Position().y);
        }
        if (auto* wheel = w.FindObjectOfType<Features::RotateController>())
            wheelTurn = std::max(wheelTurn, std::fabs(wheel->transform().Rotation()));
        std::vector<Features::Shooter*> shooters;
        w.FindObjectsOfType(shooters);
        bool anyAhead = false;
        for (Features::Shooter* s : shooters) {
            auto* source = s->GetComponent<Features::CollisionDamage>();
            anyAhead |= s->transform().Position().x > 112 && !(source && source->Destroyed());
        }
        if (heroX > 109 && heroX < 112 && !anyAhead && !w.FindObjectOfType<Entities::ZombieLamp>())
            lastPlantsClearedAhead = true;
    };
    Played p = Play(Replays + "GalleryEnemiesWin.replay");
    EXPECT_EQ(p.outcome, ReplayNote(Replays + "GalleryEnemiesWin.replay", "outcome"));
    EXPECT_GE(mostSporesAtOnce, 3u) << "the spreaders spit fans of three";
    EXPECT_GT(highestSeed, 3) << "the lobber throws its seeds high";
    EXPECT_GT(skullHigh - skullLow, 1.5f) << "the skull bobs";
    EXPECT_GT(wheelTurn, 10) << "the thorn wheel spins";
    EXPECT_TRUE(headRolled);
    EXPECT_TRUE(headGone) << "the head rolled off into the gap and was removed";
    EXPECT_TRUE(slabDropped);
    EXPECT_TRUE(lastPlantsClearedAhead) << "the lamp cleared the plants ahead";
}

TEST_F(StageReplay, TheStagesPassTheMapCheck) {
    for (const char* name : {"Stages/Meadow", "Stages/Rooftops", "Gallery/GalleryEnemies"}) {
        std::string error;
        Stage::StageAsset* stage = Stage::StageAsset::Load(name, error);
        ASSERT_NE(stage, nullptr) << error;
        EXPECT_TRUE(stage->Validate(error)) << error;
        EXPECT_TRUE(Stage::StageMapCheck::Check(*stage, error)) << error;
    }
}

}  // namespace

namespace {

// The fields of a trace line, in the order they are written; the first twelve are the first traces' own.
const char* const TraceFields[] = {
    "step",     "t",          "x",          "y",         "vx",         "vy",        "animation", "health",
    "mana",     "rage",       "jumpsLeft",  "standing",  "frame",      "facing",    "runSpeed",  "runReverse",
    "lockTime", "diveTime",   "gravity",    "bounceVx",  "diveQueued", "land",      "rope",      "camX",
    "camY",     "camOffsetX", "camOffsetY", "camFocusY", "camZoom",    "camFollows"};

std::vector<nlohmann::ordered_json> ReadTrace(const std::string& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

}  // namespace

TEST_F(StageReplay, TheTraceNumbersItsFramesShowsTheCameraAndMarksTheStepThatDecided) {
    struct Case {
        const char* replay;
        const char* outcome;
        const char* reason;
    };
    const Case cases[] = {{"MeadowWin.replay", "win", "end point"},
                          {"MeadowFall.replay", "defeat", "fall"},
                          {"RooftopsWin.replay", "win", "end point"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("tracer"));
        const std::string tracePath = dir.File(std::string(c.replay) + ".jsonl");
        Played p = Play(Replays + c.replay, tracePath);
        ASSERT_TRUE(p.ended);
        std::vector<nlohmann::ordered_json> trace = ReadTrace(tracePath);
        ASSERT_GT(trace.size(), 100u);

        size_t marked = 0, at = 0, frameSkips = 0;
        bool sawLand = false, sawCamera = true;
        for (size_t i = 0; i < trace.size(); ++i) {
            const nlohmann::ordered_json& l = trace[i];
            size_t k = 0;
            for (auto it = l.begin(); it != l.end() && k < std::size(TraceFields); ++it, ++k)
                ASSERT_EQ(it.key(), TraceFields[k]) << "line " << i;
            ASSERT_EQ(k, std::size(TraceFields)) << "line " << i;
            EXPECT_EQ(l["step"].get<long>(), static_cast<long>(i)) << "one line per step, in order";
            // Frames of 1/60 s and steps of 1/50 s: a frame passes between two steps, now and then two.
            if (i > 0) {
                const long gap = l["frame"].get<long>() - trace[i - 1]["frame"].get<long>();
                EXPECT_TRUE(gap == 1 || gap == 2) << "line " << i << ": " << gap;
                frameSkips += gap == 2;
            }
            if (l.contains("outcome")) {
                ++marked;
                at = i;
                EXPECT_EQ(l["outcome"], c.outcome);
                EXPECT_EQ(l["reason"], c.reason);
                EXPECT_EQ(l.size(), std::size(TraceFields) + 2) << "the mark is the last two fields";
            }
            // The camera sits the offset's y above the height it follows.
            sawCamera = sawCamera && l["camZoom"].is_number();
            if (sawCamera) {
                EXPECT_NEAR(l["camY"].get<double>(),
                            l["camFocusY"].get<double>() - l["camOffsetY"].get<double>(), 1e-4)
                    << "line " << i;
            }
            sawLand = sawLand || l["land"].is_string();
            EXPECT_EQ(l["camFollows"], marked == 0 || i == at) << "the outcome stops the camera, line " << i;
        }
        EXPECT_TRUE(sawCamera);
        EXPECT_TRUE(sawLand);
        EXPECT_NEAR(frameSkips, trace.size() / 5.0, 2) << "frames, not steps";
        ASSERT_EQ(marked, 1u) << "exactly one line decides";
        ASSERT_GT(at, 0u);
        // The marked step is the one that crossed the line; the step before it had not.
        const nlohmann::ordered_json &decided = trace[at], &before = trace[at - 1];
        if (std::string(c.outcome) == "win") {
            EXPECT_GE(decided["x"].get<double>(), p.endX);
            EXPECT_LT(before["x"].get<double>(), p.endX);
        } else {
            EXPECT_LT(decided["y"].get<double>() - decided["camY"].get<double>(), -10);
            EXPECT_GE(before["y"].get<double>() - before["camY"].get<double>(), -10);
        }
    }
}

TEST_F(StageReplay, TheTraceShowsTheBounceTheRopeAndTheSuperRun) {
    struct Seen {
        bool lock = false, rope = false, superRun = false, lead = false;
    };
    struct Case {
        const char* replay;
        bool superRun;
    };
    // Both stages have a bounce gate and a rope; Rooftops also the super run with its camera lead.
    const Case cases[] = {{"MeadowWin.replay", false}, {"RooftopsWin.replay", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("tracer"));
        const std::string tracePath = dir.File(std::string(c.replay) + ".jsonl");
        ASSERT_TRUE(Play(Replays + c.replay, tracePath).ended);
        Seen seen;
        for (const nlohmann::ordered_json& l : ReadTrace(tracePath)) {
            seen.lock = seen.lock || l["lockTime"].get<double>() > 0;
            seen.rope = seen.rope || (l["rope"].is_string() && l["standing"] == "rope");
            seen.superRun = seen.superRun || l["runSpeed"].get<double>() == 20;
            seen.lead = seen.lead || l["camOffsetX"].get<double>() > 0;
            EXPECT_EQ(l["gravity"].get<double>(), 1);
            EXPECT_EQ(l["facing"].get<int>(), 1) << "both stages run right";
            EXPECT_FALSE(l["runReverse"].get<bool>());
            if (l["lockTime"].get<double>() > 0) {
                EXPECT_EQ(l["animation"], "Bounce");
                EXPECT_NE(l["bounceVx"].get<double>(), 0);
            }
        }
        EXPECT_TRUE(seen.lock);
        EXPECT_TRUE(seen.rope);
        EXPECT_EQ(seen.superRun, c.superRun);
        EXPECT_EQ(seen.lead, c.superRun);
    }
}

TEST_F(StageReplay, WritingTheTraceAllocatesNothing) {
    size_t allocations = 1;
    midway = [&](Core::StageRunReport& report) {
        for (int i = 0; i < 5; ++i) report.PhysicsStep(0.02f);  // the file's buffer
        const size_t before = TestSupport::AllocationCount();
        for (int i = 0; i < 100; ++i) {
            report.PhysicsStep(0.02f);
            report.Draw();
        }
        allocations = TestSupport::AllocationCount() - before;
    };
    Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("tracer"));
    ASSERT_TRUE(Play(Replays + std::string("MeadowWin.replay"), dir.File("trace.jsonl")).ended);
    EXPECT_EQ(allocations, 0u);
}

TEST_F(StageReplay, AnyLandNameStillMakesAValidTraceLine) {
    const std::string prefix = "Land\t\"7\" \\ ";  // 11 bytes: a tab, quotes and a backslash
    std::string name = prefix;
    for (int i = 0; i < 20; ++i) name += "墓";  // 3 bytes each
    nlohmann::ordered_json line;
    midway = [&](Core::StageRunReport&) {
        Core::GamingManager* gm = Core::GamingManager::Instance();
        auto* hero = dynamic_cast<Character::ZombieCharacter*>(gm->Hero());
        ASSERT_NE(hero, nullptr);
        Entities::Land* land = hero->States()->RecentlyStandLand.Get();
        ASSERT_NE(land, nullptr);
        land->gameObject()->SetName(name);
        char buffer[2048];
        ASSERT_TRUE(
            Core::StageRunReport::TraceLine(*gm, Engine::World::Current()->clock(), buffer, sizeof buffer));
        line = nlohmann::ordered_json::parse(buffer);
    };
    Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>("tracer"));
    ASSERT_TRUE(Play(Replays + std::string("MeadowWin.replay")).ended);
    std::string cut = prefix;
    for (int i = 0; i < 12; ++i) cut += "墓";  // whole characters within 48 bytes
    EXPECT_EQ(line["land"], cut);
}
