// The stage run: building the stage, winning and losing with their delays, the countdown, the stage
// result and what reaches the profile, and stages whose data cannot be played.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/World.h"
#include "Engine/Data/Files.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Entities/AttackBall.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Entities/FollowCamera.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/SaveUtil.h"
#include "Scripts/UI/StageErrorPanel.h"
#include "tests/Core/StageRunFixture.h"

using namespace StageRun;
using Core::DefeatReason;
using Core::GamingManager;
using Stage::StageGoal;
using Stage::StageGoalType;
using Stage::StageStatus;

namespace {

// The goals built in this file leave the unit empty, since coins and injuries are counted without
// a name to look up.
StageGoal Goal(StageGoalType type, int number, const char* unit = "") {
    StageGoal g;
    g.type = type;
    g.number = number;
    g.unit = unit;
    return g;
}

}  // namespace

TEST_F(StageRunTest, BuildsTheStageAndTheHeroAtTheSpawnPoint) {
    auto& s = MakeStage();
    s.characterSpawnPosition = {1.5f, 2};
    Load(s);
    ASSERT_NE(Manager().Hero(), nullptr);
    EXPECT_EQ(Hero().transform().Position(), Engine::Vec3(1.5f, 2, 0));
    EXPECT_NE(Entities::EndPoint::Instance(), nullptr) << "the map was copied into the scene";
    // Load builds the scene but runs no frame, so what is checked before Frames(1) is the state
    // straight after creation.
    EXPECT_FALSE(GamingManager::IsGaming()) << "set on the first frame, not on creation";
    Frames(1);
    EXPECT_TRUE(GamingManager::IsGaming());
    EXPECT_TRUE(Active("Canvas/StageProgressBar"));
    // A remaining time of -1 means that no countdown is running, which is how a stage begins.
    EXPECT_FLOAT_EQ(Manager().RemainingTime(), -1);
}

TEST_F(StageRunTest, TheStagesOwnHeroThemeAndMusicAreUsedAndTheWinStopsTheMusic) {
    Engine::AudioSystem audio;
    Engine::Options options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(audio.Start(world, options, error)) << error;
    auto& s = MakeStage();
    s.limitedCharacter = Engine::AssetDatabase::LoadTemplate("LimitedHero", error);
    s.theme = Engine::AssetDatabase::LoadTemplate("Theme", error);
    s.bgm = Engine::AudioClip::MakeSilent("StageSong", 30);
    s.characterSpawnPosition = {-2, 1};
    // Half a second is 25 frames of 0.02 s, so the 26 frames run after the win reach the win panel
    // with one to spare.
    s.endGameTime = 0.5f;
    Load(s);
    EXPECT_FLOAT_EQ(Hero().maxHealth, 50) << "the stage's hero replaces the default one";
    EXPECT_EQ(Hero().transform().Position(), Engine::Vec3(-2, 1, 0));
    Engine::GameObject* theme = world.Find("Theme");
    ASSERT_NE(theme, nullptr);
    // The theme keeps the position of its template; the hero's spawn point at (-2, 1) must not
    // shift it.
    EXPECT_EQ(theme->transform().Position(), Engine::Vec3(0, 3, 0)) << "copied at its own place";
    Engine::AudioSource* music = Core::AudioManager::Instance()->bgmSource.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(Core::AudioManager::Instance()->BGM(), s.bgm);
    Frames(30);
    EXPECT_TRUE(music->IsPlaying());
    PlaceHero(10);
    Frames(1);
    ASSERT_TRUE(Manager().IsWin());
    EXPECT_TRUE(music->IsPlaying()) << "the music goes on until the win panel";
    Frames(26);
    EXPECT_TRUE(Active("Canvas/WinPanel"));
    EXPECT_FALSE(music->IsPlaying());
    // The win panel left the time scale at 0. The scale is static, so it is put back by hand
    // instead of staying at 0 after this test.
    Engine::Time::SetTimeScale(1);
    // The audio system is a local started on the fixture's world, so it is stopped here while both
    // still exist.
    audio.Stop();
}

// Follows one win from the end point at x = 10 to the saved profile. With a delay of 1 s the panel
// is due 50 frames after the win: 2 + 45 frames (0.94 s) are too few, and 6 more (1.06 s) are
// enough. The profile must stay untouched until then.
TEST_F(StageRunTest, PassingTheEndPointWinsAndTheWinPanelFollowsAfterTheStageDelay) {
    auto& s = MakeStage();
    s.endGameTime = 1;
    Load(s);
    Player::PlayerSave& profile = UseProfile("阿僵");
    // The stage (id 3) is the next story stage of a profile that won the first three.
    for (int id = 0; id < 3; ++id) profile.SetStageStatus(id, StageStatus::CompletedOnly);
    Frames(2);
    PlaceHero(9.99f);
    Frames(1);
    EXPECT_FALSE(Manager().IsWin());
    // Recorded before the win, so this one coin is what the profile must hold after the save.
    Recorder().RecordCoinCollect();
    PlaceHero(10);
    Frames(1);
    EXPECT_TRUE(Manager().IsWin());
    Entities::FollowCamera* camera = Entities::FollowCamera::Instance();
    EXPECT_FALSE(camera->FollowsHero()) << "a normal stage stops the camera at once";
    // Taken in the frame of the win, so that moving the hero on to 14 would show up as a change if
    // the camera still followed.
    const float cameraX = camera->transform().Position().x;
    PlaceHero(14);
    Frames(2);
    EXPECT_FLOAT_EQ(camera->transform().Position().x, cameraX) << "the hero runs out of the picture";
    const float escaped = Recorder().EscapedTime();
    Frames(45);  // 0.9 s
    EXPECT_FALSE(Active("Canvas/WinPanel"));
    EXPECT_FLOAT_EQ(Recorder().EscapedTime(), escaped) << "the clock stops when the win is detected";
    // Still the three entries set up above: detecting the win saves nothing, the result is written
    // when the panel comes.
    EXPECT_EQ(profile.stageGoalStatusList.size(), 3u);
    Frames(6);
    EXPECT_TRUE(Active("Canvas/WinPanel"));
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    EXPECT_TRUE(Manager().RunEnded());
    // Saved: the result (no goals, no injury: every fact) and the coins, in the profile's file too.
    ASSERT_EQ(profile.stageGoalStatusList.size(), 4u);
    // The list is indexed by stage id, so the fourth entry belongs to stage 3.
    EXPECT_EQ(profile.stageGoalStatusList[3], StageStatus::ReachedBothGoalsAndNoDamage);
    EXPECT_EQ(profile.coinCount, 1);
    // A fresh object read back from the folder proves that the file was written, which the profile
    // in memory cannot show.
    Player::PlayerSave onDisk;
    std::string error;
    ASSERT_TRUE(Player::SaveUtil::Load(Player::PlayerManager::PlayerFolderPath() + "/阿僵", onDisk, error))
        << error;
    EXPECT_EQ(onDisk.coinCount, 1);
    // Nothing further happens once time stands still.
    Hero().SetHealth(0);
    Frames(5);
    EXPECT_FALSE(Manager().IsDefeat());
}

// The side of the origin decides the direction of the run. With the end at -5, a plain "x at or
// beyond the end" test would already be true at -4.9 and win at once; here the hero must come down
// to -5 or less.
TEST_F(StageRunTest, AnEndPointLeftOfTheOriginIsReachedByRunningLeftPastIt) {
    auto& s = MakeStage();
    Load(s);
    // Moved after Load but before the first frame, so the run's first look at the end point
    // already finds it on the left.
    Entities::EndPoint::Instance()->transform().SetPosition({-5, 0, 0});
    PlaceHero(-4.9f);
    Frames(1);
    EXPECT_FALSE(Manager().IsWin());
    PlaceHero(-5);
    Frames(1);
    EXPECT_TRUE(Manager().IsWin());
}

// Each cause must give its reason, show the panel 2 s later and save nothing. Counted from the
// frame of the defeat, 98 frames are 1.96 s and show no panel; the 2 after them make it 2 s.
TEST_F(StageRunTest, DefeatRulesAndTheirDelayLeaveTheProfileAlone) {
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below capture nothing and reach the hero and the
        // world through the fixture they are handed.
        void (*cause)(StageRunTest&);
        DefeatReason reason;
    };
    const Case cases[] = {
        {"death", [](StageRunTest& t) { t.Hero().SetHealth(0); }, DefeatReason::Death},
        {"fall", [](StageRunTest& t) { t.PlaceHero(2, -10.01f); }, DefeatReason::Fall},
        {"hero gone", [](StageRunTest& t) { t.world.Destroy(t.Hero().gameObject()); }, DefeatReason::Death},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The panel of the case before stopped time; without this reset the delay of the next
        // defeat would never run down.
        Engine::Time::SetTimeScale(1);
        auto& s = MakeStage();
        Load(s);
        Player::PlayerSave& profile = UseProfile("B");
        Frames(1);
        c.cause(*this);
        // A removal happens at the end of the frame, so its defeat comes one frame later.
        EXPECT_LE(FramesUntil([&] { return Manager().IsDefeat(); }, 3), 2);
        // A hero that has vanished from the world is reported as a death, as there is no separate
        // reason for it.
        EXPECT_EQ(Manager().LastDefeatReason(), c.reason);
        Frames(98);
        EXPECT_FALSE(Active("Canvas/DefeatPanel"));
        Frames(2);
        EXPECT_TRUE(Active("Canvas/DefeatPanel"));
        EXPECT_EQ(Engine::Time::TimeScale(), 0);
        EXPECT_TRUE(profile.stageGoalStatusList.empty());
        EXPECT_EQ(profile.coinCount, 0);
    }
    Engine::Time::SetTimeScale(1);
}

TEST_F(StageRunTest, TheFallLineLiesTenUnitsBelowTheCamera) {
    struct Case {
        float cameraY, heroY;
        bool falls;
    };
    const Case cases[] = {
        {0, -9.99f, false}, {0, -10.01f, true}, {6, -3.99f, false}, {6, -4.01f, true}, {-20, -29.9f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.cameraY << ", hero " << c.heroY);
        // A defeat ends the run for good, so each case loads a new stage.
        auto& s = MakeStage();
        Load(s);
        Frames(1);
        // Without a hero of its own the camera stays where it is put.
        Entities::FollowCamera::Instance()->transform().SetPosition({0, c.cameraY, -10});
        PlaceHero(2, c.heroY);
        Frames(2);
        EXPECT_EQ(Manager().IsDefeat(), c.falls);
        if (c.falls) {
            EXPECT_EQ(Manager().LastDefeatReason(), DefeatReason::Fall);
        }
    }
}

// A camera that follows the hero down (a bounce gate's flight has no land to focus on) never leaves it
// 10 below: the hero is still lost 40 under the lowest land of the stage, and not before.
TEST_F(StageRunTest, AHeroFallingWithItsCameraIsLostFarBelowTheLowestGround) {
    // Two lands at heights -2 and 6 show that the lowest one counts: 40 below -2 is -42, whereas
    // the upper one would give -34. The height is that of the object, not of an edge of its
    // collider, which would move the limit by half a unit. The end point at x = 100 keeps a win
    // out of reach.
    dir.Write("Templates/LandMap.json", R"({"object": {"name": "LandMap", "children": [
      {"name": "Low", "position": [-5, -2], "components": [{"component": "BoxCollider2D", "size": [20, 1]},
                                                            {"component": "Land"}]},
      {"name": "High", "position": [20, 6], "components": [{"component": "BoxCollider2D", "size": [20, 1]},
                                                            {"component": "Land"}]},
      {"name": "Finish", "position": [100, 0], "components": [{"component": "EndPoint"}]}]}})");
    for (const auto& [heroY, falls] : {std::pair{-41.99f, false}, std::pair{-42.01f, true}}) {
        SCOPED_TRACE(heroY);
        auto& s = MakeStage(false, "LandMap");
        Load(s);
        Frames(1);
        // Camera and hero share one height, so the distance between them is 0 and the rule of ten
        // units below the camera cannot cause the defeat.
        Entities::FollowCamera::Instance()->transform().SetPosition({0, heroY, -10});
        PlaceHero(2, heroY);
        Frames(2);
        EXPECT_EQ(Manager().IsDefeat(), falls);
        if (falls) {
            EXPECT_EQ(Manager().LastDefeatReason(), DefeatReason::Fall);
        }
    }
}

// At -30 the hero is far below the camera's limit, yet a disabled camera suspends the rule. The
// position is not forgotten: the first frame after enabling the camera brings the defeat.
TEST_F(StageRunTest, TheFallRuleWaitsWhileTheCameraIsStopped) {
    auto& s = MakeStage();
    Load(s);
    Frames(1);
    Entities::FollowCamera::Instance()->SetEnabled(false);
    PlaceHero(2, -30);
    Frames(3);
    EXPECT_FALSE(Manager().IsDefeat());
    Entities::FollowCamera::Instance()->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Manager().LastDefeatReason(), DefeatReason::Fall);
}

TEST_F(StageRunTest, AWinAndADefeatInOneFrameIsAWinAndNoDefeatFollowsAWin) {
    auto& s = MakeStage();
    Load(s);
    Frames(1);
    PlaceHero(11);
    // Both conditions hold before the next frame runs: x = 11 is past the end point at 10, and the
    // health is 0. The win has to take precedence.
    Hero().SetHealth(0);
    Frames(1);
    EXPECT_TRUE(Manager().IsWin());
    EXPECT_FALSE(Manager().IsDefeat());
    Frames(10);
    EXPECT_FALSE(Manager().IsDefeat());
}

TEST_F(StageRunTest, NoWinFollowsADefeat) {
    auto& s = MakeStage();
    Load(s);
    Frames(1);
    Hero().SetHealth(0);
    Frames(1);
    PlaceHero(20);
    // Ten frames are 0.2 s, well inside the 2 s before the defeat panel stops time, so the manager
    // is still running while the hero stands past the end point.
    Frames(10);
    EXPECT_TRUE(Manager().IsDefeat());
    EXPECT_FALSE(Manager().IsWin());
}

// The countdown loses 0.02 s a frame: the first frame takes 0.1 to 0.08, and four more pass 0.06,
// 0.04 and 0.02 to reach 0.
TEST_F(StageRunTest, ACountdownShowsTheTimerUntilItRunsOutAndEndsTheStage) {
    auto& s = MakeStage();
    Load(s);
    Frames(1);
    EXPECT_FALSE(Active("Canvas/TimingBox"));
    Manager().SetRemainingTime(0.1f);
    Frames(1);
    EXPECT_TRUE(Active("Canvas/TimingBox"));
    EXPECT_NEAR(Manager().RemainingTime(), 0.08f, 1e-5);
    int frames = FramesUntil([&] { return Manager().IsDefeat(); }, 20);
    EXPECT_EQ(frames, 4) << "defeat in the frame the countdown reaches 0, never below it";
    EXPECT_EQ(Manager().LastDefeatReason(), DefeatReason::TimeOut);
    EXPECT_FLOAT_EQ(Manager().RemainingTime(), -1) << "an outcome clears the countdown";
    // The box is hidden on the frame after the outcome, once the remaining time reads -1 again.
    Frames(1);
    EXPECT_FALSE(Active("Canvas/TimingBox"));
}

// A boss count of 0 means two things: before any boss has registered it must not win, after the
// last one died it must. The stage has no map and therefore no end point to run to.
TEST_F(StageRunTest, ABossStageIsWonOnlyAfterABossAppearedAndEveryBossDied) {
    auto& s = MakeStage(true, nullptr);
    s.endGameTime = 0.5f;
    s.freezeCameraAfterKillBoss = true;
    // Longer than the 0.5 s before the win panel on purpose, so that the panel stops time halfway
    // through the camera's delay.
    s.cameraFreezeDelay = 1;
    Load(s);
    EXPECT_FALSE(Active("Canvas/StageProgressBar")) << "a boss stage has no progress bar";
    Frames(20);
    EXPECT_FALSE(Manager().IsWin()) << "no boss has registered yet";

    Engine::GameObject* spawner = world.Find("AttackBallSpawner");
    EXPECT_EQ(spawner, nullptr) << "the spawner starts inactive";
    Engine::GameObject* go = world.CreateObject("Boss");
    auto* boss = go->AddComponent<Entities::Boss>();
    boss->name = "僵尸君";
    Frames(1);
    EXPECT_EQ(Manager().RemainingBossCount(), 1);
    EXPECT_TRUE(Active("Canvas/BossHealthBar"));
    // World::Find skips inactive objects, but Instance() still reaches the spawner. It is switched
    // on so that the win has something to switch off.
    Entities::AttackBallSpawner::Instance()->gameObject()->SetActive(true);
    boss->GetDamage(30);
    Frames(1);
    EXPECT_FALSE(Manager().IsWin());
    boss->GetDamage(1000);
    // The count drops within GetDamage itself; the win follows when the manager looks at the count
    // in the next frame.
    EXPECT_EQ(Manager().RemainingBossCount(), 0);
    Frames(1);
    EXPECT_TRUE(Manager().IsWin());
    EXPECT_FALSE(Entities::AttackBallSpawner::Instance()->gameObject()->activeSelf());
    EXPECT_TRUE(Entities::FollowCamera::Instance()->enabled()) << "the camera stops only after its delay";
    Frames(25);
    EXPECT_TRUE(Active("Canvas/WinPanel")) << "win panel after 0.5 s";
    EXPECT_TRUE(Entities::FollowCamera::Instance()->enabled()) << "time stands still before the freeze";
    // The camera's delay runs in scaled time: 25 frames passed before the panel, and with time
    // running again 25 more complete the 1 s.
    Engine::Time::SetTimeScale(1);
    Frames(25);
    EXPECT_FALSE(Entities::FollowCamera::Instance()->enabled());
}

TEST_F(StageRunTest, KillingTheLastBossHaltsTheAttackBallsAndWithoutFreezeTheCameraFollowsOn) {
    auto& s = MakeStage(true, nullptr);
    s.endGameTime = 0.2f;
    Load(s);
    Frames(1);
    Engine::GameObject* go = world.CreateObject("Boss");
    auto* boss = go->AddComponent<Entities::Boss>();
    Engine::GameObject* ball = world.CreateObject("AttackBall");
    ball->AddComponent<Entities::AttackBall>();
    auto* body = ball->AddComponent<Engine::Rigidbody2D>();
    // The ball needs a speed of its own, or the check for zero after the win would prove nothing.
    body->SetVelocity({3, 0});
    Frames(1);
    boss->GetDamage(1000);
    Frames(1);
    ASSERT_TRUE(Manager().IsWin());
    EXPECT_EQ(body->Velocity(), Engine::Vec2(0, 0)) << "the balls stop where they are";
    Frames(10);
    EXPECT_TRUE(Active("Canvas/WinPanel"));
    Engine::Time::SetTimeScale(1);
    // Six seconds of running time leave ample room for a late freeze to show itself.
    Frames(300);
    EXPECT_TRUE(Entities::FollowCamera::Instance()->enabled())
        << "a boss stage without freeze keeps its camera";
}

TEST_F(StageRunTest, ABossKilledBeforeOrInItsFirstFrameStillWinsTheStage) {
    // Killed before its first frame (a hit the frame it was spawned), and killed within the frame it
    // registered, before the manager's next look at the count: both appeared, and both stages are won.
    for (bool beforeStart : {true, false}) {
        auto& s = MakeStage(true, nullptr);
        s.endGameTime = 0.2f;
        Load(s);
        // The manager first sees frames without a boss, so a count of 0 afterwards is no change it
        // could notice by itself.
        Frames(2);
        Engine::GameObject* go = world.CreateObject("Boss");
        auto* boss = go->AddComponent<Entities::Boss>();
        // One frame lets the boss start and register; without it the damage arrives while the boss
        // is still unknown to the manager.
        if (!beforeStart) Frames(1);
        boss->GetDamage(1000);
        Frames(2);
        EXPECT_EQ(Manager().RemainingBossCount(), 0) << beforeStart;
        EXPECT_TRUE(Manager().IsWin()) << (beforeStart ? "killed before its first frame" : "killed in it");
        // The bar is judged in the first case alone. For a boss that lived through a frame the
        // condition is false whatever the bar shows.
        EXPECT_FALSE(Active("Canvas/BossHealthBar") && beforeStart) << "a boss dead on arrival binds no bar";
    }
}

// A result holds three facts: first goal, second goal and no damage. A goal the stage does not
// have counts as reached, so 4 coins of 5 without injury still give the second goal and no damage.
// Facts stored earlier are added to those of the run and never lost.
TEST_F(StageRunTest, StageResultJudgesBothGoalsAndNoDamageAndKeepsEarlierFacts) {
    struct Case {
        const char* what;
        std::vector<StageGoal> goals;
        int coins, injuries;
        // Empty means that the profile has no earlier result for this stage.
        std::optional<StageStatus> stored;
        StageStatus expected;
    };
    const Case cases[] = {
        {"no goals, no injury", {}, 0, 0, {}, StageStatus::ReachedBothGoalsAndNoDamage},
        {"no goals, injured", {}, 0, 1, {}, StageStatus::ReachedBothGoals},
        {"one goal missed",
         {Goal(StageGoalType::CollectCoins, 5)},
         4,
         0,
         {},
         StageStatus::ReachedSecondGoalAndNoDamage},
        {"one goal reached", {Goal(StageGoalType::CollectCoins, 5)}, 5, 2, {}, StageStatus::ReachedBothGoals},
        {"second goal missed",
         {Goal(StageGoalType::CollectCoins, 1), Goal(StageGoalType::NumberOfInjures, 0)},
         1,
         1,
         {},
         StageStatus::ReachedFirstGoal},
        {"replay with fewer facts keeps the stored ones",
         {Goal(StageGoalType::CollectCoins, 9), Goal(StageGoalType::NumberOfInjures, 0)},
         0,
         3,
         StageStatus::ReachedSecondGoalAndNoDamage,
         StageStatus::ReachedSecondGoalAndNoDamage},
        {"replay adds a new fact",
         {Goal(StageGoalType::CollectCoins, 1), Goal(StageGoalType::NumberOfInjures, 0)},
         1,
         3,
         StageStatus::NoDamage,
         StageStatus::ReachedFirstGoalsAndNoDamage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& s = MakeStage();
        s.goals = c.goals;
        Player::PlayerSave& profile = UseProfile("C");
        for (int id = 0; id < 3; ++id) profile.SetStageStatus(id, StageStatus::CompletedOnly);
        // Stored before the stage loads, as it would be for a replay.
        if (c.stored) profile.SetStageStatus(s.id, *c.stored);
        Load(s);
        Frames(1);
        Recorder().SetCoinCollectCount(c.coins);
        // Set directly, because RecordInjure merges hits that follow each other within half a
        // second.
        Recorder().SetInjureTimes(c.injuries);
        // The status already includes the stored facts before Save: a stored "no damage" joined
        // with the first goal gives both, even though this run had 3 injuries.
        EXPECT_EQ(Manager().GetStageStatus(), c.expected);
        Manager().Save();
        EXPECT_EQ(profile.GetStageStatus(s.id), c.expected);
    }
}

// Two sums could overflow, which is undefined for int in C++: the count of the run, where the
// second coin arrives at INT_MAX, and the profile's total, where INT_MAX is added to INT_MAX - 2.
// Both must stay at INT_MAX, and so must the value read back from disk.
TEST_F(StageRunTest, CoinCountsStopAtTheTopOfTheirRangeInsteadOfWrapping) {
    auto& s = MakeStage();
    Player::PlayerSave& profile = UseProfile("阿僵");
    profile.coinCount = INT_MAX - 2;
    Load(s);
    Frames(1);
    Recorder().SetCoinCollectCount(INT_MAX - 1);
    Recorder().RecordCoinCollect();
    Recorder().RecordCoinCollect();
    EXPECT_EQ(Recorder().CoinCollectCount(), INT_MAX);
    Manager().Save();
    EXPECT_EQ(profile.coinCount, INT_MAX);
    Player::PlayerSave onDisk;
    std::string error;
    ASSERT_TRUE(Player::SaveUtil::Load(Player::PlayerManager::PlayerFolderPath() + "/阿僵", onDisk, error))
        << error;
    EXPECT_EQ(onDisk.coinCount, INT_MAX);
}

TEST_F(StageRunTest, PauseStopsTimeAndShowsThePausePanel) {
    auto& s = MakeStage();
    Load(s);
    Frames(3);
    const float t = Recorder().EscapedTime();
    Manager().OnClick_Pause();
    EXPECT_TRUE(Active("Canvas/PausePanel"));
    // The frames still run, but at a time scale of 0 they add nothing to the clock.
    Frames(10);
    EXPECT_FLOAT_EQ(Recorder().EscapedTime(), t) << "time spent paused does not count";
    Engine::Time::SetTimeScale(1);
}

TEST_F(StageRunTest, AMapWithoutEndPointOrAMissingHeroIsALoadErrorNotACrash) {
    struct Case {
        const char* what;
        const char* map;
        bool noHero;
        const char* mentions;
    };
    const Case cases[] = {
        {"no end point", "EmptyMap", false, "EndPoint"},
        {"no map at all", nullptr, false, "\"map\""},
        {"no hero template", "Map", true, "no hero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::LogCapture log;
        auto& s = MakeStage(false, c.map);
        Load(s, c.noHero ? "GamingNoHero" : "Gaming");
        const std::string& error = Manager().LoadError();
        // A missing hero template is a fault of the scene, not of the stage, so the message is not
        // expected to name the stage's record.
        if (!c.noHero) {
            EXPECT_NE(error.find("Records/Stages/Test.json"), std::string::npos) << error;
            EXPECT_EQ(Entities::EndPoint::Instance(), nullptr);
        }
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(Manager().Hero(), nullptr) << "nothing of a bad stage is built";
        EXPECT_TRUE(Active("Canvas/StageErrorPanel"));
        EXPECT_NE(log.All().find(c.mentions), std::string::npos);
        // There is no hero in a stage that failed to load, and unlike a hero removed during a run
        // this must not be taken for a death.
        Frames(5);
        EXPECT_FALSE(Manager().IsWin());
        EXPECT_FALSE(Manager().IsDefeat());
        Engine::Time::SetTimeScale(1);
    }
}

TEST_F(StageRunTest, AStageWhoseMapArtIsDamagedShowsTheErrorPanelWhenPlayed) {
    // A list of stages loads the record alone; the damaged picture shows when the stage is played.
    dir.Write("Sprites/Bad/Torn.png", "this is no PNG");
    // The map has a proper end point, so the damaged picture is the one thing that can make this
    // stage fail.
    dir.Write("Templates/TornMap.json", R"({"object": {"name": "TornMap", "children": [
        {"name": "End", "position": [40, 0], "components": [{"component": "EndPoint"}]},
        {"name": "Grave", "components": [{"component": "SpriteRenderer", "sprite": "Bad/Torn"}]}]}})");
    dir.Write("Records/Stages/Torn.json", R"({"record": "StageAsset", "id": 4, "map": "@TornMap"})");
    std::string error;
    auto* torn = Engine::AssetDatabase::Load<Stage::StageAsset>("Stages/Torn", error);
    ASSERT_NE(torn, nullptr) << error;
    EXPECT_EQ(torn->map.Get(), nullptr) << "the map waits until the stage is played";
    TestSupport::LogCapture log;
    Load(*torn);
    const std::string& shown = Manager().LoadError();
    EXPECT_NE(shown.find("Sprites/Bad/Torn.png"), std::string::npos) << shown;
    // The message has to name both the broken picture and the stage that uses it, so that whoever
    // edits the data can find the place.
    EXPECT_NE(shown.find("Records/Stages/Torn.json"), std::string::npos) << shown;
    EXPECT_TRUE(Active("Canvas/StageErrorPanel"));
    EXPECT_EQ(Manager().Hero(), nullptr) << "nothing of a bad stage is built";
    Engine::Time::SetTimeScale(1);
}

// The trigger starts inactive and is switched on after a second of play, which separates "from
// now" from "from the start of the stage". It sets 300 s and also restarts the recorder's clock.
TEST_F(StageRunTest, ACountDownTriggerWithItsDefaultsGivesTheStage300SecondsFromNow) {
    dir.Write("Templates/CountDownMap.json", R"({"object": {"name": "CountDownMap", "children": [
      {"name": "Finish", "position": [10, 0], "components": [{"component": "EndPoint"}]},
      {"name": "CountDown", "active": false, "components": [
         {"component": "BoxCollider2D", "isTrigger": true},
         {"component": "CountDownTrigger", "autoTrigger": true}]}]}})");
    auto& s = MakeStage(false, "CountDownMap");
    Load(s);
    Frames(50);
    EXPECT_GT(Recorder().EscapedTime(), 0.9f);
    EXPECT_FLOAT_EQ(Manager().RemainingTime(), -1);
    Engine::GameObject* trigger = nullptr;
    // The trigger is an inactive child of the copied map, which World::Find would skip, so the
    // search goes through the transforms of every root.
    for (Engine::GameObject* r : world.Roots())
        if (Engine::Transform* t = r->transform().Find("CountDown")) trigger = t->gameObject();
    ASSERT_NE(trigger, nullptr);
    trigger->SetActive(true);  // its first frame comes now
    Frames(1);
    // The countdown already loses its first 0.02 s in the frame that sets it, and the restarted
    // clock gains the same amount.
    EXPECT_NEAR(Manager().RemainingTime(), 300 - 0.02f, 1e-3);
    EXPECT_NEAR(Recorder().EscapedTime(), 0.02f, 1e-5) << "time goals count from the countdown on";
    EXPECT_TRUE(Active("Canvas/TimingBox"));
}
