// The whole road of a new player, through the same event path a pointer and keyboard use: the first
// start asks for a name, story mode goes straight into the first stage, the stage is played to a win
// from its committed replay through the engine's input replay, and the chapter scene shows the result.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "Engine/App/Options.h"
#include "Engine/Input/InputRecording.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/UI/Controls.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Text.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/StageRunReport.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/SaveUtil.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/UI/StoryStageButton.h"
#include "tests/Scenes/FrontEndFixture.h"
#include "tests/StageContent/StageReplayFixture.h"

namespace {

using UI::StoryStageButton;

const std::string FirstStageWin =
    std::string(ROTRUNNER_SOURCE_ASSETS) + "/../tests/StageContent/Replays/C1AwakeWin.replay";

// A profile file: the record as indented JSON (four spaces, members in declaration order, results as
// integers, each on a line of its own), as the save format lays it out.
std::string ProfileJson(const std::string& name, int coins, std::initializer_list<int> results) {
    std::ostringstream s;
    s << "{\n    \"name\": \"" << name << "\",\n    \"coinCount\": " << coins
      << ",\n    \"diamondCount\": 0,\n    \"stageGoalStatusList\": ";
    if (results.size() == 0) {
        s << "[]";
    } else {
        s << "[";
        const char* sep = "\n";
        for (int r : results) s << sep << "        " << r, sep = ",\n";
        s << "\n    ]";
    }
    s << "\n}";
    return s.str();
}

// Base64 of ProfileJson("阿僵", 0, {}) and of ProfileJson("阿僵", 29, {3}), worked out by another encoder.
const char* NewProfileBase64 =
    "ewogICAgIm5hbWUiOiAi6Zi/5YO1IiwKICAgICJjb2luQ291bnQiOiAwLAogICAgImRpYW1vbmRDb3VudCI6IDAsCiAgICAic3RhZ2VH"
    "b2FsU3RhdHVzTGlzdCI6IFtdCn0=";
const char* WonProfileBase64 =
    "ewogICAgIm5hbWUiOiAi6Zi/5YO1IiwKICAgICJjb2luQ291bnQiOiAyOSwKICAgICJkaWFtb25kQ291bnQiOiAwLAogICAgInN0YWdl"
    "R29hbFN0YXR1c0xpc3QiOiBbCiAgICAgICAgMwogICAgXQp9";

using StageContent::ReplayNote;

// The front-end world with physics and the platform's input system, stepped like a headless run.
struct WholeRoad : FrontEndTest::FrontEnd {
    Engine::Options options;
    Engine::InputSystem input;
    std::optional<Engine::PhysicsSystem> physics;

    void SetUp() override {
        FrontEnd::SetUp();
        options.headless = true;
        std::string error;
        ASSERT_TRUE(input.Start(world, options, error)) << error;
        physics.emplace(world);
    }
    void TearDown() override {
        input.Stop();
        physics.reset();
        FrontEnd::TearDown();
    }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(options.frameTime);
    }
    // A click, then the frame that handles what it did (a scene it loads replaces this one at its end).
    void ClickOn(const std::string& path) {
        std::string error;
        ASSERT_TRUE(driver.Click(path, &error)) << error;
        Step();
    }
    std::string TextAt(const std::string& path) const {
        const Engine::GameObject* g = world.Find(path);
        const Engine::UIText* t = g ? g->GetComponent<Engine::UIText>() : nullptr;
        return t ? t->Text() : "<no label at " + path + ">";
    }
    bool Tinted(const std::string& path, Engine::Color c) const {
        const Engine::GameObject* g = world.Find(path);
        const Engine::UIImage* image = g ? g->GetComponent<Engine::UIImage>() : nullptr;
        return image && image->color.r == c.r && image->color.g == c.g && image->color.b == c.b &&
               image->color.a == c.a;
    }
};

TEST_F(WholeRoad, ANewPlayerNamesAProfileWinsTheFirstStageAndSeesItsBrainsLit) {
    // First start with an empty save folder: a name is asked for, and the dialog cannot be cancelled.
    ASSERT_TRUE(Player::PlayerManager::PlayerNames().empty());
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow("Main", error)) << error;
    Step();
    ASSERT_TRUE(Shown("DialogCanvas/InputDialog"));
    EXPECT_EQ(TextAt("DialogCanvas/InputDialog/Title"), "新用户");
    EXPECT_EQ(TextAt("DialogCanvas/InputDialog/Content"), "请输入你的名字:");
    ClickOn("DialogCanvas/InputDialog/CancelButton");
    driver.Key(Engine::UIKey::Escape);
    Step();
    ASSERT_TRUE(Shown("DialogCanvas/InputDialog")) << "the first name cannot be refused";
    EXPECT_EQ(Player::PlayerManager::CurrentPlayer(), nullptr);

    ClickOn("DialogCanvas/InputDialog/InputField");
    driver.Type("阿僵");
    ClickOn("DialogCanvas/InputDialog/CommitButton");
    EXPECT_FALSE(Shown("DialogCanvas/InputDialog"));
    ASSERT_NE(Player::PlayerManager::CurrentPlayer(), nullptr);
    EXPECT_EQ(Player::PlayerManager::CurrentPlayerName(), "阿僵");
    EXPECT_EQ(folder.Read(folder.SaveOf("阿僵")), NewProfileBase64);
    EXPECT_EQ(Player::SaveUtil::Decrypt(NewProfileBase64), ProfileJson("阿僵", 0, {}));
    EXPECT_EQ(folder.ListOnDisk(), "阿僵");
    Step();
    EXPECT_EQ(TextAt("Canvas/PlayerInfo/CurrentPlayer"), "阿僵");

    // Story mode takes a new player straight into the first stage of the story.
    ClickOn("Canvas/Menu/StoryButton");
    ASSERT_NE(Core::GamingManager::UsingStage(), nullptr);
    ASSERT_EQ(Core::GamingManager::UsingStage()->id, 0);
    ASSERT_EQ(Core::GamingManager::UsingStage(),
              Stage::StageAsset::Load(ReplayNote(FirstStageWin, "stage"), error))
        << "the replay is of the stage the story starts with";
    Core::GamingManager* gm = Core::GamingManager::Instance();
    ASSERT_NE(gm, nullptr) << "the stage scene is loaded";

    // Played from its first frame with the recorded keys, as `rotrunner --stage 0 --replay` plays it.
    Engine::InputRecording recording;
    ASSERT_TRUE(recording.Load(FirstStageWin, error)) << error;
    input.StartReplay(std::move(recording));
    for (int frame = 0; frame < 60 * 60 && !gm->RunEnded(); ++frame) Step();
    input.StopReplay();
    ASSERT_TRUE(gm->RunEnded()) << "the run never ended";
    ASSERT_TRUE(gm->IsWin());
    // The recorded run exactly as written: a scene's physics steps start in phase with its first frame,
    // so the menu frames before it change nothing.
    const std::string outcome = Core::StageRunReport::OutcomeLine(gm),
                      recorded = ReplayNote(FirstStageWin, "outcome");
    EXPECT_EQ(outcome, recorded);
    ASSERT_TRUE(Shown("Canvas/WinPanel"));
    EXPECT_EQ(Engine::Time::TimeScale(), 0.f);

    // Completed, both goals (enough coins; one scratch is within the allowed one), not untouched: 3.
    Player::PlayerSave* p = Player::PlayerManager::CurrentPlayer();
    EXPECT_EQ(p->stageGoalStatusList, std::vector<Stage::StageStatus>{Stage::StageStatus::ReachedBothGoals});
    EXPECT_EQ(p->coinCount, 29);
    EXPECT_EQ(folder.Read(folder.SaveOf("阿僵")), WonProfileBase64);
    EXPECT_EQ(Player::SaveUtil::Decrypt(WonProfileBase64), ProfileJson("阿僵", 29, {3}));

    // The panel lights both goal brains while the game stands still; no gold trophy after a scratch.
    Step(40);
    EXPECT_TRUE(Tinted("Canvas/WinPanel/Box/Goal1Brain", StoryStageButton::NormalHSV));
    EXPECT_TRUE(Tinted("Canvas/WinPanel/Box/Goal2Brain", StoryStageButton::NormalHSV));
    EXPECT_FALSE(Shown("Canvas/WinPanel/Box/GoldTrophy"));

    ClickOn("Canvas/WinPanel/Box/Continue");
    Step();
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
    ASSERT_EQ(Scene(), "Chapter");
    const std::string stage1 = "Canvas/Stages/Chapter1/Stage1";
    auto* first = world.Find(stage1)->GetComponent<StoryStageButton>();
    EXPECT_TRUE(first->Completed());
    for (const char* brain : {"/Brains/Brain0", "/Brains/Brain1", "/Brains/Brain2"})
        EXPECT_TRUE(Tinted(stage1 + brain, StoryStageButton::NormalHSV)) << brain;
    EXPECT_EQ(world.Find(stage1 + "/Trophy")->GetComponent<Engine::UIImage>()->sprite, first->sliverTrophy);
    EXPECT_EQ(TextAt("Canvas/BrainCount/Count"), "3/21");
    EXPECT_TRUE(world.Find("Canvas/Stages/Chapter1/Stage2")->GetComponent<StoryStageButton>()->Clickable());
}

}  // namespace
