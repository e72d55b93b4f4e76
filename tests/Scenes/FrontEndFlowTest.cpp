// From the title to a stage and back, driven by clicks on the scenes' named buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Engine/App/AppServices.h"
#include "Engine/Input/InputEvents.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/Window.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Controls.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Localization.h"
#include "Engine/UI/Text.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Entities/EndPoint.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Scenes/ChapterScene.h"
#include "Scripts/Scenes/MainScene.h"
#include "Scripts/Scenes/StoryList.h"
#include "Scripts/Scenes/StoryProgress.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/UI/AssistBadge.h"
#include "Scripts/UI/BossHealthBar.h"
#include "Scripts/UI/ChapterButton.h"
#include "Scripts/UI/StoryStageButton.h"
#include "Scripts/UI/TimingBox.h"
#include "Scripts/VisualEffects/CircleMask.h"
#include "Scripts/VisualEffects/EnterGameMask.h"
#include "tests/Scenes/FrontEndFixture.h"

using namespace FrontEndTest;
using Stage::StageStatus;
using UI::StoryStageButton;

namespace {

// For its scope, chapter `chapter` of the loaded story list holds only its first `keep` stages, so a test
// sees slots whose stage is not made yet however many stages the story has by now.
class StoryCutShort {
public:
    // Shortens the list held by the asset database in place, so it has to be built before the
    // scene that shows the chapter is loaded. `chapter` counts from 0. If the list fails to load
    // or has no such chapter, _stages stays null and nothing is changed or restored.
    StoryCutShort(int chapter, size_t keep) {
        std::string error;
        auto* list = Engine::AssetDatabase::Load<Scenes::StoryList>("StoryList", error);
        EXPECT_NE(list, nullptr) << error;
        if (!list || chapter >= static_cast<int>(list->chapters.size())) return;
        _stages = &list->chapters[static_cast<size_t>(chapter)].stages;
        _saved = *_stages;
        // Shrinks only: resizing a shorter list up to `keep` would append null stages. With seven
        // stages and keep 2, stages 0 and 1 remain; keep 0 empties the chapter.
        if (_stages->size() > keep) _stages->resize(keep);
    }
    // Puts the full list back even when an ASSERT leaves the test early, so later tests see the
    // whole story.
    ~StoryCutShort() {
        if (_stages) *_stages = _saved;
    }
    // A copy would write the saved stages back a second time, at the end of its own scope.
    StoryCutShort(const StoryCutShort&) = delete;
    StoryCutShort& operator=(const StoryCutShort&) = delete;

private:
    // Points into the loaded list and is not owned; null means there is nothing to restore.
    std::vector<Stage::StageAsset*>* _stages = nullptr;
    std::vector<Stage::StageAsset*> _saved;
};

// A missing object and an object without a text both give a marker with the path in it, so a
// failed comparison names the label instead of crashing on a null pointer.
std::string TextAt(const Engine::World& world, const std::string& path) {
    const Engine::GameObject* g = world.Find(path);
    const Engine::UIText* t = g ? g->GetComponent<Engine::UIText>() : nullptr;
    return t ? t->Text() : "<no label at " + path + ">";
}

// Exact comparison without a tolerance: a colour still fading towards its target counts as
// different.
bool SameColor(Engine::Color a, Engine::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

Engine::Color BrainColor(const Engine::World& world, const std::string& path) {
    const Engine::GameObject* g = world.Find(path);
    const Engine::UIImage* image = g ? g->GetComponent<Engine::UIImage>() : nullptr;
    // Negative parts match no real colour, so a missing image fails the checks for grey and for
    // lit alike.
    return image ? image->color : Engine::Color{-1, -1, -1, -1};
}

}  // namespace

// No profile is made beforehand: the empty profile folder is what brings up the name dialog. With
// no stage completed, the story button then passes over both the chapter list and the stage list.
TEST_F(FrontEnd, FirstStartAsksForANameThenStoryModeGoesStraightIntoTheFirstStage) {
    Load("Main");
    ASSERT_TRUE(Shown("DialogCanvas/InputDialog")) << "a device without profiles must ask for a name";
    EXPECT_EQ(TextAt(world, "DialogCanvas/InputDialog/Title"), "新用户");
    // The button is present but greyed, so the dialog cannot be cancelled while there is no
    // profile.
    EXPECT_FALSE(
        world.Find("DialogCanvas/InputDialog/CancelButton")->GetComponent<Engine::Button>()->interactable);
    Click("DialogCanvas/InputDialog/InputField");
    driver.Type("阿僵");
    Click("DialogCanvas/InputDialog/CommitButton");
    EXPECT_FALSE(Shown("DialogCanvas/InputDialog"));
    ASSERT_NE(Player::PlayerManager::CurrentPlayer(), nullptr);
    Frames(1);
    EXPECT_EQ(TextAt(world, "Canvas/PlayerInfo/CurrentPlayer"), "阿僵");
    EXPECT_EQ(TextAt(world, "Canvas/PlayerInfo/Chapter"), "1");
    EXPECT_EQ(TextAt(world, "Canvas/PlayerInfo/Stage"), "1");
    EXPECT_EQ(TextAt(world, "Canvas/Money/Coin"), "0");
    // rfind with start 0 can match only at the very beginning, which makes this a prefix test; the
    // rest of the version may change freely.
    EXPECT_EQ(TextAt(world, "Canvas/Version").rfind("v0.", 0), 0u);

    Click("Canvas/Menu/StoryButton");
    EXPECT_EQ(Scene(), "Gaming");
    ASSERT_NE(Core::GamingManager::UsingStage(), nullptr);
    // Ids count from 0 while the labels count from 1: the stage shown as chapter 1, stage 1 above
    // has id 0.
    EXPECT_EQ(Core::GamingManager::UsingStage()->id, 0);
    EXPECT_EQ(Core::GamingManager::UsingStage()->name, "墓园苏醒");
}

TEST_F(FrontEnd, AFirstNameThatCannotBeAProfileIsAskedForAgain) {
    Load("Main");
    ASSERT_TRUE(Shown("DialogCanvas/InputDialog"));
    Click("DialogCanvas/InputDialog/InputField");
    // Two dots stand for the parent folder in a path, so they cannot serve as the name of a save.
    driver.Type("..");
    Click("DialogCanvas/InputDialog/CommitButton");
    // The refusal is told first; the name is asked for again once it has been read.
    ASSERT_TRUE(Shown("DialogCanvas/MessageDialog"));
    EXPECT_EQ(Player::PlayerManager::CurrentPlayer(), nullptr);
    Click("DialogCanvas/MessageDialog/OkButton");
    ASSERT_TRUE(Shown("DialogCanvas/InputDialog")) << "the first start must end with a profile";
    EXPECT_EQ(TextAt(world, "DialogCanvas/InputDialog/Title"), "新用户");
    EXPECT_FALSE(
        world.Find("DialogCanvas/InputDialog/CancelButton")->GetComponent<Engine::Button>()->interactable);
    Click("DialogCanvas/InputDialog/InputField");
    // Moves the caret behind the refused text, so the typing appends to it: ".." and "阿僵" become
    // "..阿僵".
    driver.Key(Engine::UIKey::End);
    driver.Type("阿僵");
    Click("DialogCanvas/InputDialog/CommitButton");
    EXPECT_FALSE(Shown("DialogCanvas/InputDialog"));
    EXPECT_EQ(Player::PlayerManager::CurrentPlayerName(), "..阿僵") << "the refused text stays to be mended";
    // A few more frames show that the dialog does not come back once a profile exists.
    Frames(3);
    EXPECT_FALSE(Shown("DialogCanvas/InputDialog"));
}

// The only listed profile cannot be read: the player is told, then names a new profile in a dialog that
// is on top and takes the keyboard, and the title works; the unreadable file stays as it was.
TEST_F(FrontEnd, AStartWithNoReadableProfileTellsWhyThenAsksForANameOnTop) {
    // Each case breaks the read at a different point: there is no file, the text does not decode,
    // or the decoded text does not parse.
    struct Case {
        const char* kind;
        const char* content;  // none: missing
    } cases[] = {{"missing", nullptr}, {"not Base64", "this is not base64!"}, {"not JSON", "eyJuYW1lIjog"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh folder for each case, so the profile created in one is not found by the next.
        PlayerTest::ProfileFolder device;
        if (c.content) device.WriteSave("坏档", c.content);
        // The list names the profile whether or not its file was written above, which is how a
        // listed profile can be missing.
        Engine::Settings::Main().SetString("playerList", "坏档");
        Load("Main");
        // Shown would also accept a dialog lying under another one. This hit-tests the dialog's
        // centre and asks whether the object found there belongs to the dialog; a dialog that has
        // no centre to give, or a point that hits nothing, counts as not on top.
        auto onTop = [&](const std::string& dialog) {
            Engine::Vec2 centre;
            if (!driver.CenterOf("DialogCanvas/" + dialog, centre)) return false;
            const Engine::GameObject* hit = ui.HitTest(centre);
            return hit && hit->transform().IsChildOf(&world.Find("DialogCanvas/" + dialog)->transform());
        };
        ASSERT_TRUE(Shown("DialogCanvas/MessageDialog"));
        EXPECT_NE(TextAt(world, "DialogCanvas/MessageDialog/Content").find("用户“坏档”"), std::string::npos);
        EXPECT_TRUE(onTop("MessageDialog"));
        Click("DialogCanvas/MessageDialog/OkButton");
        EXPECT_FALSE(Shown("DialogCanvas/MessageDialog"));
        ASSERT_TRUE(Shown("DialogCanvas/InputDialog"));
        EXPECT_TRUE(onTop("InputDialog"));
        // Typed at once, after a stray click on the greyed cancel button too, and Return commits.
        driver.Type("阿");
        // The click on a disabled button must not take the keyboard from the field: the characters
        // typed before and after it have to end up in one name.
        Click("DialogCanvas/InputDialog/CancelButton");
        driver.Type("僵");
        driver.Key(Engine::UIKey::Return);
        Frames(1);
        EXPECT_FALSE(Shown("DialogCanvas/InputDialog"));
        EXPECT_EQ(Player::PlayerManager::CurrentPlayerName(), "阿僵");
        // The new name goes in front, and the unreadable profile stays listed behind it.
        EXPECT_EQ(device.ListOnDisk(), "阿僵-坏档");
        if (c.content) {
            // The content is compared as a whole: neither the failed read nor the new profile may
            // rewrite the old file.
            EXPECT_EQ(device.Read(device.SaveOf("坏档")), c.content);
        } else {
            EXPECT_FALSE(Engine::Files::Exists(device.SaveOf("坏档")));
        }
        // The title's own buttons answer again.
        Click("Canvas/Menu/OptionsButton");
        ASSERT_TRUE(Shown("DialogCanvas/OptionsDialog"));
        EXPECT_TRUE(onTop("OptionsDialog"));
        Click("DialogCanvas/OptionsDialog/CloseButton");
        EXPECT_FALSE(Shown("DialogCanvas/OptionsDialog"));
        EXPECT_FALSE(Shown("DialogCanvas/BlockingBoard"));
        // Forgets the profile made in this case; otherwise the next Load would start with a
        // current player and not ask for a name.
        Player::PlayerManager::Clear();
    }
}

TEST_F(FrontEnd, TheFontLinkOpensItsWebAddressAndNothingElseIsOpened) {
    std::vector<std::string> opened;
    // Records the addresses instead of opening a browser. The callback holds a reference to the
    // local `opened`, so it has to be taken out again before the test returns.
    Engine::App::SetURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    MakeProfile("阿僵");
    Load("Main");
    Click("Canvas/FontLink");
    EXPECT_EQ(opened, std::vector<std::string>{"http://wenq.org/"});
    // Addresses that are not web pages, or not Base64 at all, never reach the opener.
    auto* scene = world.Find("MainScene")->GetComponent<Scenes::MainScene>();
    scene->OnClick_GoToUrl("ZmhlSEilWf2hdLBrlYGuu6jb");  // file:///etc/passwd
    scene->OnClick_GoToUrl("aHR0cDovL2EgYg==");          // "http://a b"
    scene->OnClick_GoToUrl("not base64!");
    // Still the one entry from the font link, so none of the three calls got through.
    EXPECT_EQ(opened.size(), 1u);
    Engine::App::SetURLOpener(nullptr);
}

TEST_F(FrontEnd, StoryButtonAndBackSkipTheChapterListUntilTheFirstChapterIsDone) {
    // One completed stage is enough for the button to stop going straight into a stage, but too
    // few for the chapter list.
    MakeProfile("阿僵", {StageStatus::ReachedBothGoals});
    Load("Main");
    Click("Canvas/Menu/StoryButton");
    EXPECT_EQ(Scene(), "Chapter");
    Click("Canvas/Back");
    EXPECT_EQ(Scene(), "Main");

    Player::PlayerSave* p = Player::PlayerManager::CurrentPlayer();
    // With id 0 from the profile, ids 1 to 6 complete the seven stages of chapter 1. The title is
    // already loaded at this point, so the button has to read the progress when it is clicked.
    for (int id = 1; id < 7; ++id) p->SetStageStatus(id, StageStatus::CompletedOnly);
    Click("Canvas/Menu/StoryButton");
    EXPECT_EQ(Scene(), "StoryMode");
    // Chapter 2 opens after the seventh stage; 3 to 5 stay locked with the text of the scene.
    auto* second = world.Find("Canvas/Chapters/Chapter2")->GetComponent<Engine::Button>();
    auto* third = world.Find("Canvas/Chapters/Chapter3")->GetComponent<Engine::Button>();
    EXPECT_TRUE(second->interactable);
    EXPECT_FALSE(third->interactable);
    EXPECT_TRUE(Shown("Canvas/Chapters/Chapter3/Lock"));
    // A stage is worth three brains. Stage 0 with both goals gives 3 and the six merely completed
    // ones give 1 each: 3 + 6 = 9 of 7 x 3 = 21. Chapter 2 has ten stages, hence 30.
    EXPECT_EQ(TextAt(world, "Canvas/Chapters/Chapter1/Brains/Count"), "9/21");
    EXPECT_EQ(TextAt(world, "Canvas/Chapters/Chapter2/Brains/Count"), "0/30");
    Click("Canvas/Chapters/Chapter2");
    EXPECT_EQ(Scene(), "Chapter");
    // SelectedChapter counts from 0, so 1 is chapter 2. It is static and carries the choice from
    // one scene to the next.
    EXPECT_EQ(Scenes::ChapterScene::SelectedChapter, 1);
    EXPECT_EQ(TextAt(world, "Canvas/Title"), "第二章");
    EXPECT_TRUE(Shown("Canvas/Stages/Chapter2/Stage1"));
    EXPECT_FALSE(Shown("Canvas/Stages/Chapter1"));
    Click("Canvas/Back");
    EXPECT_EQ(Scene(), "StoryMode");
}

TEST_F(FrontEnd, AWonStageLightsItsBrainsInTheChapterScene) {
    // Leaves the third button without a stage, however far the story has grown.
    StoryCutShort twoStagesMade(0, 2);
    MakeProfile("阿僵");
    Load("Chapter");
    const std::string stage1 = "Canvas/Stages/Chapter1/Stage1";
    // These pointers belong to the scene loaded above. WinFirstStage loads the chapter scene anew,
    // so they must not be used after it.
    auto* first = world.Find(stage1)->GetComponent<StoryStageButton>();
    auto* second = world.Find("Canvas/Stages/Chapter1/Stage2")->GetComponent<StoryStageButton>();
    auto* third = world.Find("Canvas/Stages/Chapter1/Stage3")->GetComponent<StoryStageButton>();
    EXPECT_TRUE(first->Clickable());
    EXPECT_FALSE(first->Completed());
    // Grey stands for a brain not yet earned, the normal colour for an earned one.
    EXPECT_TRUE(SameColor(BrainColor(world, stage1 + "/Brains/Brain0"), StoryStageButton::GrayHSV));
    EXPECT_FALSE(second->Clickable()) << "the stage after the next one is locked";
    EXPECT_TRUE(Shown("Canvas/Stages/Chapter1/Stage2/Lock"));
    EXPECT_FALSE(Shown("Canvas/Stages/Chapter1/Stage2/Number")) << "a locked stage shows only its lock";
    EXPECT_EQ(TextAt(world, "Canvas/Stages/Chapter1/Stage1/Number"), "1");
    EXPECT_EQ(third->stage, nullptr) << "the third stage is not made yet";

    WinFirstStage();
    // The first stage asks for 20 coins and at most one injury: a run straight to the finish earns the
    // second goal and no damage, not the coins.
    ASSERT_TRUE(Player::PlayerManager::CurrentPlayer()->StageCompleted(0));
    // The status is already stored when the win panel shows, before Continue is clicked.
    EXPECT_EQ(Player::PlayerManager::CurrentPlayer()->GetStageStatus(0),
              StageStatus::ReachedSecondGoalAndNoDamage);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.f);
    // With time stopped, the brain of the reached goal lights up; the other keeps its grey.
    Frames(40);
    EXPECT_TRUE(SameColor(BrainColor(world, "Canvas/WinPanel/Box/Goal1Brain"), StoryStageButton::GrayHSV));
    EXPECT_TRUE(SameColor(BrainColor(world, "Canvas/WinPanel/Box/Goal2Brain"), StoryStageButton::NormalHSV));
    // The gold trophy goes with the run without damage: it shows although the coin goal was
    // missed.
    EXPECT_TRUE(Shown("Canvas/WinPanel/Box/GoldTrophy"));
    Click("Canvas/WinPanel/Box/Continue");
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
    ASSERT_EQ(Scene(), "Chapter");

    // Looked up again because Continue has loaded a new chapter scene with new buttons.
    first = world.Find(stage1)->GetComponent<StoryStageButton>();
    EXPECT_TRUE(first->Completed());
    EXPECT_EQ(first->GetStageStatus(), StageStatus::ReachedSecondGoalAndNoDamage);
    // Brain0 stands for completing the stage, Brain1 for the first goal and Brain2 for the second.
    // This result lights 0 and 2, which is also where the 2 of 21 below comes from.
    EXPECT_TRUE(SameColor(BrainColor(world, stage1 + "/Brains/Brain0"), StoryStageButton::NormalHSV));
    EXPECT_TRUE(SameColor(BrainColor(world, stage1 + "/Brains/Brain1"), StoryStageButton::GrayHSV));
    EXPECT_TRUE(SameColor(BrainColor(world, stage1 + "/Brains/Brain2"), StoryStageButton::NormalHSV));
    EXPECT_EQ(world.Find(stage1 + "/Trophy")->GetComponent<Engine::UIImage>()->sprite, first->goldTrophy);
    EXPECT_EQ(TextAt(world, "Canvas/BrainCount/Count"), "2/21");
    EXPECT_EQ(TextAt(world, "Canvas/Stages/Chapter1/Stage2/Number"), "2");
    EXPECT_TRUE(world.Find("Canvas/Stages/Chapter1/Stage2")->GetComponent<StoryStageButton>()->Clickable())
        << "the next stage opens";

    // The preview shows the stored result too.
    Click(stage1);
    EXPECT_EQ(TextAt(world, "Canvas/StagePreviewPanel/Box/Name"), "墓园苏醒");
    EXPECT_TRUE(SameColor(BrainColor(world, "Canvas/StagePreviewPanel/Box/Brains/Brain1"),
                          StoryStageButton::GrayHSV));
    EXPECT_TRUE(SameColor(BrainColor(world, "Canvas/StagePreviewPanel/Box/Brains/Brain2"),
                          StoryStageButton::NormalHSV));
    Click("Canvas/StagePreviewPanel/Box/Close");
    EXPECT_TRUE(Shown("Canvas/StagePreviewPanel")) << "it shrinks away first";
    // Click has already run two frames; with these twelve the panel has had 0.28 s to shrink away.
    Frames(12);
    EXPECT_FALSE(Shown("Canvas/StagePreviewPanel"));
}

TEST_F(FrontEnd, StageButtonsAndPreviewShowResultsAndGoals) {
    // Status 5: first goal and no damage.
    MakeProfile("阿僵", {StageStatus::ReachedFirstGoalsAndNoDamage});
    Load("Chapter");
    const std::string stage1 = "Canvas/Stages/Chapter1/Stage1";
    auto* first = world.Find(stage1)->GetComponent<StoryStageButton>();
    EXPECT_TRUE(first->Completed());
    EXPECT_EQ(world.Find(stage1 + "/Trophy")->GetComponent<Engine::UIImage>()->sprite, first->goldTrophy);
    // The mirror image of the result in the test above: here the first goal is reached and the
    // second is not, so Brain1 is lit and Brain2 stays grey.
    EXPECT_TRUE(SameColor(BrainColor(world, stage1 + "/Brains/Brain1"), StoryStageButton::NormalHSV));
    EXPECT_TRUE(SameColor(BrainColor(world, stage1 + "/Brains/Brain2"), StoryStageButton::GrayHSV));
    EXPECT_EQ(TextAt(world, "Canvas/BrainCount/Count"), "2/21");
    // Stage id c (here 1) is open but shows no trophy.
    auto* second = world.Find("Canvas/Stages/Chapter1/Stage2")->GetComponent<StoryStageButton>();
    EXPECT_TRUE(second->Clickable());
    EXPECT_FALSE(second->Completed());

    Click(stage1);
    ASSERT_TRUE(Shown("Canvas/StagePreviewPanel"));
    // Text() gives the stored string with its style tags, so the expected text has to spell them
    // out.
    EXPECT_EQ(TextAt(world, "Canvas/StagePreviewPanel/Box/Goal1"),
              "收集 <style=LevelGoalNumber>20</style> 僵币");
    EXPECT_EQ(TextAt(world, "Canvas/StagePreviewPanel/Box/Goal2"),
              "受伤次数不大于 <style=LevelGoalNumber>1</style> 次");
    // Under the panel's backdrop the stage buttons cannot be reached: a click there changes nothing.
    Click("Canvas/Stages/Chapter1/Stage2");
    EXPECT_EQ(TextAt(world, "Canvas/StagePreviewPanel/Box/Name"), "墓园苏醒");
}

TEST_F(FrontEnd, EnteringAStageFromThePreviewCoversTheSwitchAndOpensRoundTheHero) {
    MakeProfile("阿僵", {StageStatus::CompletedOnly});
    Load("Chapter");
    Click("Canvas/Stages/Chapter1/Stage1");
    ASSERT_TRUE(Shown("Canvas/StagePreviewPanel"));
    Click("Canvas/StagePreviewPanel/Box/Enter");
    ASSERT_EQ(Scene(), "Gaming");
    // Found after the switch to the Gaming scene, so the object has outlived the scene in which
    // Enter was clicked.
    auto* mask = world.FindObjectOfType<VisualEffects::EnterGameMask>();
    ASSERT_NE(mask, nullptr) << "the mask came along into the stage";
    auto* hole = mask->GetComponent<VisualEffects::CircleMask>();
    const Engine::Vec3 hero = Core::GamingManager::Instance()->Hero()->transform().Position();
    EXPECT_NEAR(mask->transform().Position().x, hero.x, 1e-3) << "round the hero's spawn point";
    // The mask destroys itself while the frames run. The Ref turns false when that happens,
    // whereas `hole` is a plain pointer and may be read only while `alive` holds.
    Engine::Ref<Engine::GameObject> alive = mask->gameObject();
    float widest = 0;
    ASSERT_TRUE(FramesUntil(
        [&] {
            // The largest radius is kept along the way, since it cannot be asked for once the mask
            // is gone. The limit of 60 frames is 1.2 s.
            if (alive) widest = std::max(widest, hole->radius);
            return !alive;
        },
        60))
        << "gone half a second after the stage started";
    EXPECT_GT(widest, 10.f) << "it opened before it went";
}

TEST_F(FrontEnd, PauseResumeRestartBackAndMain) {
    MakeProfile("阿僵");
    Load("Main");
    Click("Canvas/Menu/StoryButton");
    ASSERT_EQ(Scene(), "Gaming");
    Frames(5);

    Click("Canvas/PauseButton");
    EXPECT_TRUE(Shown("Canvas/PausePanel"));
    EXPECT_EQ(Engine::Time::TimeScale(), 0.f);
    // Compared exactly after ten frames: at time scale 0 the hero must not move at all, not even
    // by a rounding error.
    const float x = Core::GamingManager::Instance()->Hero()->transform().Position().x;
    Frames(10);
    EXPECT_EQ(Core::GamingManager::Instance()->Hero()->transform().Position().x, x)
        << "paused, the hero stands still";
    // The goals of the first stage with their progress.
    EXPECT_EQ(TextAt(world, "Canvas/PausePanel/Box/GoalBar/Goal1"),
              "收集 <style=LevelGoalNumber>20</style> 僵币<style=SlightlyLightGray>（0/20）</style>");
    EXPECT_EQ(TextAt(world, "Canvas/PausePanel/Box/GoalBar/Goal2"),
              "受伤次数不大于 <style=LevelGoalNumber>1</style> 次<style=SlightlyDarkGreen>（0/1）</style>");
    Click("Canvas/PausePanel/Box/Resume");
    EXPECT_FALSE(Shown("Canvas/PausePanel"));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);

    // Kept for its address only. The restart replaces the manager, so this pointer must not be
    // followed afterwards.
    const Core::GamingManager* before = Core::GamingManager::Instance();
    Click("Canvas/PauseButton");
    Click("Canvas/PausePanel/Box/Restart");
    EXPECT_EQ(Scene(), "Gaming");
    EXPECT_NE(Core::GamingManager::Instance(), before);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
    // The stage in use has to survive the reload, as the restarted scene takes its stage from
    // there.
    EXPECT_EQ(Core::GamingManager::UsingStage()->id, 0);

    Frames(2);
    Click("Canvas/PauseButton");
    // Back leads to the chapter scene even though this stage was entered straight from the title.
    Click("Canvas/PausePanel/Box/Back");
    EXPECT_EQ(Scene(), "Chapter");
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);

    Click("Canvas/Stages/Chapter1/Stage1");
    Click("Canvas/StagePreviewPanel/Box/Enter");
    ASSERT_EQ(Scene(), "Gaming");
    Frames(2);
    Click("Canvas/PauseButton");
    Click("Canvas/PausePanel/Box/Main");
    EXPECT_EQ(Scene(), "Main");
    // The time scale is global and outlives the scene, so each way out of the pause has to set it
    // back to 1, or the next scene would stand still.
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
}

// The mouse pointer is hidden over a running stage and shown over the pause and outcome panels and in
// the menus; moving the mouse over the stage shows it for a moment.
TEST_F(FrontEnd, ThePointerIsHiddenOnlyWhileAStageIsPlayed) {
    MakeProfile("阿僵");
    Load("Main");
    Frames(2);
    EXPECT_TRUE(Engine::Window::IsCursorVisible()) << "on the title";
    Click("Canvas/Menu/StoryButton");
    ASSERT_EQ(Scene(), "Gaming");
    Frames(3);
    EXPECT_FALSE(Engine::Window::IsCursorVisible()) << "over the running stage";
    // Stepped by hand: Frames begins with NewFrame, so a move applied before calling it would
    // belong to the input frame that has just ended.
    Engine::InputState::NewFrame();
    Engine::InputState::Apply(Engine::InputEvent::Move({300, 200}));
    world.Frame(0.02);
    EXPECT_TRUE(Engine::Window::IsCursorVisible()) << "the mouse moved";
    Frames(100);
    EXPECT_FALSE(Engine::Window::IsCursorVisible()) << "two seconds later";

    Click("Canvas/PauseButton");
    Frames(1);
    EXPECT_TRUE(Engine::Window::IsCursorVisible()) << "over the pause panel";
    Click("Canvas/PausePanel/Box/Resume");
    Frames(100);
    EXPECT_FALSE(Engine::Window::IsCursorVisible()) << "the stage runs again";
    Core::GamingManager::Instance()->Hero()->SetHealth(0);
    // The panel comes about two seconds after the hero's death; 200 frames allow four.
    ASSERT_TRUE(FramesUntil([&] { return Shown("Canvas/DefeatPanel"); }, 200));
    EXPECT_TRUE(Engine::Window::IsCursorVisible()) << "over the defeat panel";
    Click("Canvas/DefeatPanel/Box/Back");
    Frames(1);
    EXPECT_TRUE(Engine::Window::IsCursorVisible()) << "in the chapter scene";
}

// Uses no fixture, because both functions work from the number of completed stages alone.
TEST(MainSceneProgress, ChapterAndStageOfTheNextStage) {
    struct Case {
        int completed, chapter, stage;
    } cases[] = {{0, 1, 1}, {6, 1, 7}, {7, 2, 1}, {12, 2, 6}, {17, 3, 1}, {46, 5, 10}, {47, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Scenes::MainScene::GetCurrentChapter(c.completed), c.chapter) << c.completed;
        EXPECT_EQ(Scenes::MainScene::GetCurrentStage(c.completed), c.stage) << c.completed;
    }
}

TEST_F(FrontEnd, DefeatShowsTheDistanceCoveredAndLeadsBackOrToARestart) {
    MakeProfile("阿僵");
    Load("Main");
    Click("Canvas/Menu/StoryButton");
    ASSERT_EQ(Scene(), "Gaming");
    Frames(3);
    Entities::Creature* hero = Core::GamingManager::Instance()->Hero();
    // A quarter of the way to the finish, whatever the first stage's length.
    const Engine::Vec3 at = hero->transform().Position();
    // Progress is the hero's x over the finish's x, so x = finish / 4 must read as 25%. Taking it
    // from the end point keeps the test valid when the stage is made longer or shorter.
    hero->transform().SetPosition({Entities::EndPoint::Instance()->transform().Position().x / 4, at.y, at.z});
    hero->SetHealth(0);
    // Two seconds to the panel, half a second of real time, then one second of the bar's run.
    ASSERT_TRUE(FramesUntil([&] { return Shown("Canvas/DefeatPanel"); }, 200));
    EXPECT_EQ(Engine::Time::TimeScale(), 0.f);
    EXPECT_EQ(TextAt(world, "Canvas/DefeatPanel/Box/Progress/Percent"), "0%");
    // 80 frames are 1.6 s, just over the half second of waiting and the second of the bar's run.
    Frames(80);
    const std::string percent = TextAt(world, "Canvas/DefeatPanel/Box/Progress/Percent");
    EXPECT_EQ(percent, "25%") << "the hero had run a quarter of the way";
    // Another 0.4 s would reveal a bar that runs on past its value.
    Frames(20);
    EXPECT_EQ(TextAt(world, "Canvas/DefeatPanel/Box/Progress/Percent"), percent)
        << "the bar stops at the distance";
    EXPECT_FALSE(Player::PlayerManager::CurrentPlayer()->StageCompleted(0)) << "a defeat stores nothing";
    Click("Canvas/DefeatPanel/Box/Restart");
    EXPECT_EQ(Scene(), "Gaming");
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(Shown("Canvas/DefeatPanel"));
    // The hero is fetched again, since `hero` pointed into the scene that the restart replaced.
    Core::GamingManager::Instance()->Hero()->SetHealth(0);
    ASSERT_TRUE(FramesUntil([&] { return Shown("Canvas/DefeatPanel"); }, 200));
    Click("Canvas/DefeatPanel/Box/Back");
    EXPECT_EQ(Scene(), "Chapter");
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
}

TEST_F(FrontEnd, TheProgressMarkerStaysOnItsBar) {
    MakeProfile("阿僵");
    Load("Main");
    Click("Canvas/Menu/StoryButton");
    ASSERT_EQ(Scene(), "Gaming");
    Frames(2);
    Engine::Transform& hero = Core::GamingManager::Instance()->Hero()->transform();
    const Engine::Vec3 start = hero.Position();
    const float endX = Entities::EndPoint::Instance()->transform().Position().x;
    auto* bar = world.Find("Canvas/StageProgressBar/Progress")->GetComponent<Engine::UIImage>();
    // The head is placed in the bar's own units, so its expected position is the fill times this
    // width: on a bar 400 wide, half way means 200, give or take 4.
    const float width = bar->GetComponent<Engine::RectTransform>()->Width();
    auto* head = world.Find("Canvas/StageProgressBar/Head")->GetComponent<Engine::RectTransform>();
    // Half way, then behind the start and beyond the finish. The last two would give a fill below
    // 0 and above 1, and must be held at the ends of the bar.
    struct Case {
        float x, fill;
    } cases[] = {{endX / 2, 0.5f}, {-20, 0}, {endX + 40, 1}};
    for (const Case& c : cases) {
        hero.SetPosition({c.x, start.y, 0});
        Frames(1);
        EXPECT_NEAR(bar->FillAmount(), c.fill, 0.01f) << c.x;
        EXPECT_NEAR(head->anchoredPosition.x, c.fill * width, 0.01f * width) << "hero at " << c.x;
    }
}

TEST_F(FrontEnd, TheBossBarOpensOutBeforeItFillsUp) {
    MakeProfile("阿僵");
    Load("Main");
    Click("Canvas/Menu/StoryButton");
    ASSERT_EQ(Scene(), "Gaming");
    // The argument true includes inactive objects; the bar stays hidden until it is switched on
    // below.
    auto* bar = world.FindObjectOfType<UI::BossHealthBar>(true);
    ASSERT_NE(bar, nullptr);
    // Without a boss the entry can be watched in a stage that has none.
    bar->SetBoss(nullptr);
    bar->gameObject()->SetActive(true);
    Frames(10);  // 0.2 s of the entry: opening out, nothing of the boss shown yet
    const Engine::Vec3 opening = bar->transform().LocalScale();
    EXPECT_GT(opening.x, 0.f);
    EXPECT_LT(opening.y, 1.f);
    EXPECT_EQ(bar->healthBar->FillAmount(), 0.f);
    Frames(40);  // 1 s: open, and filling up
    EXPECT_FLOAT_EQ(bar->transform().LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(bar->transform().LocalScale().y, 1.f);
    // Only a start is asked for: the filling need not be finished after one second.
    EXPECT_GT(bar->healthBar->FillAmount(), 0.1f);
}

// The boss bar and the boss's name under it stand centred at the top, clear of everything else the top
// of a stage shows (the hero's bars and their labels, the pause button, the clock, the assist badge, the
// speedrun timer) on every screen from 16:10 to 21:9, and stay wide enough to read.
TEST_F(FrontEnd, TheBossBarStandsCentredClearOfTheOtherBarsOnEveryScreen) {
    MakeProfile("阿僵");
    Load("Main");
    Click("Canvas/Menu/StoryButton");
    ASSERT_EQ(Scene(), "Gaming");
    // Shown together: a boss fight against the clock, played in assist mode.
    for (Engine::Behaviour* b :
         {static_cast<Engine::Behaviour*>(world.FindObjectOfType<UI::BossHealthBar>(true)),
          static_cast<Engine::Behaviour*>(world.FindObjectOfType<UI::TimingBox>(true)),
          static_cast<Engine::Behaviour*>(world.FindObjectOfType<UI::AssistBadge>(true))}) {
        ASSERT_NE(b, nullptr);
        b->gameObject()->SetActive(true);
    }
    const float height = 1080;  // the canvas's reference height, matched whatever the width
    // The rectangle of `path` on a screen of that width: each rectangle is placed in its parent's.
    auto placed = [&](const std::string& path, float width) {
        std::vector<const Engine::RectTransform*> chain;
        const Engine::GameObject* g = world.Find(path);
        if (!g) {
            ADD_FAILURE() << "no " << path;
            return Engine::Rect{};
        }
        // Climbs from the object to the canvas, innermost first. The canvas itself is left out,
        // because its rectangle is the screen given as the first parent below.
        for (const Engine::Transform* t = &g->transform(); t; t = t->Parent()) {
            const auto* rt = t->gameObject()->GetComponent<Engine::RectTransform>();
            if (!rt || t->gameObject()->GetComponent<Engine::Canvas>()) break;
            chain.push_back(rt);
        }
        Engine::Rect parent{0, 0, width, height};
        Engine::Vec2 origin{};
        // Goes back down from the outermost. Place gives a rectangle measured from its own pivot,
        // plus where that pivot lies in the parent, so the pivots are summed in `origin`. For
        // instance, a pivot at x = 864 on a screen 1728 wide and a rectangle from -300 to 300 end
        // up as 564 to 1164.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const auto p =
                Engine::RectTransform::Place(parent, (*it)->anchorMin, (*it)->anchorMax, (*it)->pivot,
                                             (*it)->anchoredPosition, (*it)->sizeDelta);
            origin = origin + p.pivotInParent;
            parent = p.rect;
        }
        return Engine::Rect{origin.x + parent.xMin, origin.y + parent.yMin, origin.x + parent.xMax,
                            origin.y + parent.yMax};
    };
    const char* others[] = {"Canvas/Hud/StatusBar/Portrait",
                            "Canvas/Hud/StatusBar/HealthBack",
                            "Canvas/Hud/StatusBar/ManaBack",
                            "Canvas/Hud/StatusBar/RageBack",
                            "Canvas/Hud/StatusBar/ManaLabel",
                            "Canvas/Hud/StatusBar/RageLabel",
                            "Canvas/Hud/SpeedrunTimer",
                            "Canvas/Hud/AssistBadge",
                            "Canvas/PauseButton",
                            "Canvas/TimingBox"};
    // At a height of 1080 these give widths of 1728, 1920 and 2520.
    for (float aspect : {16.f / 10, 16.f / 9, 21.f / 9}) {
        SCOPED_TRACE(aspect);
        const float width = height * aspect;
        const Engine::Rect bar = placed("Canvas/BossHealthBar", width);
        const Engine::Rect name = placed("Canvas/BossHealthBar/Name", width);
        EXPECT_NEAR(bar.Center().x, width / 2, 0.5f) << "centred";
        EXPECT_NEAR(name.Center().x, width / 2, 0.5f);
        EXPECT_GE(bar.Width(), 500) << "a bar to read the health by";
        // y grows upwards, so the lower edge of the bar is compared with the upper edge of the
        // name. The one unit of slack lets the two touch.
        EXPECT_GT(bar.yMin, name.yMax - 1) << "the name under the bar";
        EXPECT_GT(bar.yMax, height - 100) << "at the top of the screen";
        for (const char* other : others) {
            SCOPED_TRACE(other);
            const Engine::Rect r = placed(other, width);
            EXPECT_FALSE(bar.Overlaps(r));
            EXPECT_FALSE(name.Overlaps(r));
        }
    }
    EXPECT_GE(world.Find("Canvas/BossHealthBar/Name")->GetComponent<Engine::UIText>()->fontSize, 30);
}

// In English the title's texts are English, but a profile named like one of them keeps its name.
TEST_F(FrontEnd, InEnglishTheTitleIsEnglishAndANameStaysAsTyped) {
    // The name is also the Chinese text of the options button. A translation that went by the text
    // alone would turn it into "Options" as well.
    MakeProfile("设置");
    std::string error;
    ASSERT_TRUE(Engine::Localization::Load(std::string(ROTRUNNER_SOURCE_ASSETS) + "/Locales/en.json", error))
        << error;
    Load("Main");
    Frames(1);
    // Reads the first line as laid out for drawing rather than the stored text that TextAt gives.
    // The layout is brought up to date first, and a text without lines gives an empty string.
    auto shown = [&](const char* path) {
        Engine::UIText* t = world.Find(path)->GetComponent<Engine::UIText>();
        t->UpdateLayout();
        return t->LineCount() ? t->LineText(0) : std::u32string();
    };
    EXPECT_EQ(shown("Canvas/Menu/OptionsButton/Label"), U"Options");
    EXPECT_EQ(shown("Canvas/PlayerInfo/CurrentPlayer"), U"设置");
    // The table is global and TearDown does not clear it; left loaded, it would carry over into
    // later tests that expect Chinese.
    Engine::Localization::Clear();
}

// A locked chapter or stage says what opens it: the chapter or the stage before it, or that the stage is
// still to come; in English too.
TEST_F(FrontEnd, ALockedChapterOrStageSaysWhatOpensIt) {
    using Scenes::StoryProgress;
    // Chapter and index count from 0, the texts from 1. Index 1 is the second stage and so names
    // stage 1, the one before it; index 0 of a later chapter has no stage before it and names the
    // previous chapter instead.
    struct Case {
        int chapter, index;
        const char* text;
    } cases[] = {{0, 1, "通过第1关后开启"},
                 {0, 6, "通过第6关后开启"},
                 {1, 0, "通过第一章后开启"},
                 {4, 0, "通过第四章后开启"}};
    for (const Case& c : cases)
        EXPECT_EQ(StoryProgress::StageLockText(c.chapter, c.index), c.text)
            << "chapter " << c.chapter << ", stage " << c.index;
    EXPECT_EQ(StoryProgress::ComingSoonText(), "敬请期待");
    // Nothing comes before the first chapter, so it has no condition to tell.
    EXPECT_EQ(StoryProgress::ChapterLockText(0), "");
    EXPECT_EQ(StoryProgress::ChapterLockText(2), "通过第二章后开启");

    // Nothing done yet: the first stage is open, the second (made) waits for it, the third is to come.
    StoryCutShort twoStagesMade(0, 2), secondChapterToCome(1, 0);
    MakeProfile("阿僵");
    Scenes::ChapterScene::SelectedChapter = 0;
    Load("Chapter");
    const std::string tiles = "Canvas/Stages/Chapter1/";
    EXPECT_FALSE(Shown(tiles + "Stage1/Lock"));
    EXPECT_EQ(TextAt(world, tiles + "Stage2/Lock/Text"), "通过第1关后开启");
    EXPECT_EQ(TextAt(world, tiles + "Stage3/Lock/Text"), "敬请期待");

    Player::PlayerSave* p = Player::PlayerManager::CurrentPlayer();
    // Progress goes by stage id: all seven results count, although the shortened list holds only
    // two of these stages.
    for (int id = 0; id < 7; ++id) p->SetStageStatus(id, StageStatus::CompletedOnly);
    Load("StoryMode");
    EXPECT_FALSE(Shown("Canvas/Chapters/Chapter2/Lock"));
    EXPECT_EQ(TextAt(world, "Canvas/Chapters/Chapter3/Lock/Text"), "通过第二章后开启");
    EXPECT_EQ(TextAt(world, "Canvas/Chapters/Chapter5/Lock/Text"), "通过第四章后开启");

    std::string error;
    ASSERT_TRUE(Engine::Localization::Load(std::string(ROTRUNNER_SOURCE_ASSETS) + "/Locales/en.json", error))
        << error;
    // The scene is loaded again so that its lock texts are made with the English table in place.
    Load("StoryMode");
    EXPECT_EQ(TextAt(world, "Canvas/Chapters/Chapter3/Lock/Text"), "Opens after chapter Two");
    Scenes::ChapterScene::SelectedChapter = 1;
    Load("Chapter");
    // Chapter 1 is completed, so no earlier stage is in the way; the tile is locked only because
    // chapter 2 was left without stages.
    EXPECT_EQ(TextAt(world, "Canvas/Stages/Chapter2/Stage1/Lock/Text"), "Coming soon");
    Engine::Localization::Clear();
    Scenes::ChapterScene::SelectedChapter = 0;
}

// Every stage of the story shows a picture of its own on its button and in the preview; a button
// without a stage shows none.
TEST_F(FrontEnd, EveryStoryStageShowsItsOwnPicture) {
    // The result for the first stage opens the second, whose tile is clicked at the end.
    MakeProfile("阿僵", {StageStatus::ReachedBothGoals});
    // Holds each thumbnail met so far, across all chapters. insert reports false in `second` for a
    // pointer already there, which means that two stages share a picture.
    std::set<const Engine::Sprite*> pictures;
    int stages = 0;
    for (int chapter = 0; chapter < 5; ++chapter) {
        Scenes::ChapterScene::SelectedChapter = chapter;
        Load("Chapter");
        std::vector<StoryStageButton*> buttons;
        // Collects the buttons from the scene rather than from a list of names, so stages added
        // later are checked too.
        world.Find("Canvas/Stages")->GetComponentsInChildren(buttons);
        for (StoryStageButton* b : buttons) {
            const std::string path = b->gameObject()->Path();
            const Engine::GameObject* thumbnail = world.Find(path + "/Thumbnail");
            if (!b->stage) {
                EXPECT_EQ(thumbnail, nullptr) << path << " shows a picture without a stage";
                continue;
            }
            ++stages;
            // ASSERT, because a null picture would otherwise go into the set and be reported as
            // shared by the next stage without one.
            ASSERT_NE(b->stage->Thumbnail(), nullptr) << b->stage->SourceFile() << " has no thumbnail";
            EXPECT_TRUE(pictures.insert(b->stage->Thumbnail()).second)
                << b->stage->SourceFile() << " shares its thumbnail";
            ASSERT_NE(thumbnail, nullptr) << path;
            EXPECT_EQ(thumbnail->GetComponent<Engine::UIImage>()->sprite, b->stage->Thumbnail()) << path;
        }
    }
    // Guards against an empty run: if no button had a stage, the loop above would pass without
    // checking a picture.
    EXPECT_GE(stages, 2);
    // The loop ended on the fifth chapter, while the tiles clicked below are in the first.
    Scenes::ChapterScene::SelectedChapter = 0;
    Load("Chapter");
    for (const char* tile : {"Stage1", "Stage2"}) {
        const std::string path = std::string("Canvas/Stages/Chapter1/") + tile;
        Click(path);
        ASSERT_TRUE(Shown("Canvas/StagePreviewPanel")) << tile;
        EXPECT_EQ(
            world.Find("Canvas/StagePreviewPanel/Box/Thumbnail")->GetComponent<Engine::UIImage>()->sprite,
            world.Find(path)->GetComponent<StoryStageButton>()->stage->Thumbnail())
            << tile;
        Click("Canvas/StagePreviewPanel/Box/Close");
        // Gives the closing panel 0.3 s to shrink away; while it shows, its backdrop would catch
        // the click on the next tile.
        Frames(15);
    }
}
