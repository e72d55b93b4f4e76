/*
 * Runs the title screen: its labels, the request for a first name and the way into play. Start
 * makes sure a profile is loaded or asks for a name; Update keeps asking while there is none and
 * refreshes the labels when the profile's data differ from the copy in _shown. The name dialog
 * reports back through static members, and the next Update sees the outcome by looking at
 * PlayerManager.
 */
#include "Scripts/Scenes/MainScene.h"

#include "Engine/App/AppServices.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Text.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/UI/ActiveHolder.h"
#include "Scripts/Enumerations/GameScene.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Player/SaveUtil.h"
#include "Scripts/Scenes/ChapterScene.h"
#include "Scripts/Scenes/StoryProgress.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/Stage/StageConstants.h"
#include "Scripts/UI/Dialogs/InputDialog.h"

namespace Scenes {

RR_REGISTER(MainScene, Engine::Behaviour) {
    RR_FIELD(textVersion);
    RR_FIELD(textCurrentPlayer);
    RR_FIELD(textChapter);
    RR_FIELD(textStage);
    RR_FIELD(textCoin);
    RR_FIELD(textDiamond);
    RR_FIELD(stage1);
    RR_METHOD(OnClick_OpenStoryMode);
    RR_METHOD(OnClick_Quit);
    RR_METHOD(OnClick_GoToUrl);
}

using Enumerations::GameScene;
using Enumerations::GameSceneExtensions;
using Stage::StageConstants;

namespace {
void SetText(const Engine::Ref<Engine::UIText>& label, std::string text) {
    if (Engine::UIText* t = label.Get()) t->SetText(std::move(text));
}
}  // namespace

void MainScene::Start() {
    // "Rotrunner 0.1.0": the number is the version.
    std::string version = Engine::App::VersionText();
    // Keeps what follows the last space; a text without a space is shown whole.
    if (size_t space = version.rfind(' '); space != std::string::npos) version.erase(0, space + 1);
    SetText(textVersion, "v" + version);
    // Init runs only without a current profile, so coming back to this scene keeps the one in use.
    if (!Player::PlayerManager::CurrentPlayer()) Player::PlayerManager::Init();
    if (!Player::PlayerManager::CurrentPlayer()) {
        _askingForName = true;
        // A listed profile that could not be read is told first; the name is asked for once that
        // message has been read (Update).
        if (Core::UI::ActiveHolder::ActiveCount() == 0) AskForName("");
    }
}

void MainScene::AskForName(std::string text) {
    UI::Dialogs::InputDialogData data;
    data.title = "新用户";
    data.content = "请输入你的名字:";
    data.text = std::move(text);
    data.cancelable = false;
    // The name is stored before the profile is made, so that a refused one can be offered again
    // for correction. The callback captures nothing and touches only static members, so it does
    // not depend on this scene object.
    data.onCommit = [](const std::string& name) {
        _lastTypedName = name;
        Action_CreatePlayer(name);
    };
    UI::Dialogs::InputDialog::Show(data);
}

void MainScene::Update() {
    if (_askingForName) {
        // No result is handed back from the dialog: a current profile means success, while no
        // profile and no active dialog means the name must be asked for again.
        if (Player::PlayerManager::CurrentPlayer()) {
            _askingForName = false;
            _lastTypedName.clear();
        } else if (Core::UI::ActiveHolder::ActiveCount() == 0)  // the refusal has been read
            AskForName(_lastTypedName);
    }
    const Player::PlayerSave* p = StoryProgress::Current();
    // The first pass has valid == false and so writes every label. Without a profile only
    // hasPlayer is compared, as there are no values to read. A new label that shows profile data
    // needs its value added both here and to the copies below.
    const bool same = _shown.valid && (p != nullptr) == _shown.hasPlayer &&
                      (!p || (p->name == _shown.player && p->CompletedStoryStage() == _shown.completed &&
                              p->coinCount == _shown.coins && p->diamondCount == _shown.diamonds));
    if (same) return;
    _shown.valid = true;
    _shown.hasPlayer = p != nullptr;
    SetText(textCurrentPlayer, Player::PlayerManager::CurrentPlayerName());
    if (p) {
        _shown.player = p->name;
        _shown.completed = p->CompletedStoryStage();
        _shown.coins = p->coinCount;
        _shown.diamonds = p->diamondCount;
        SetText(textChapter, std::to_string(GetCurrentChapter(_shown.completed)));
        SetText(textStage, std::to_string(GetCurrentStage(_shown.completed)));
        SetText(textCoin, std::to_string(_shown.coins));
        SetText(textDiamond, std::to_string(_shown.diamonds));
    } else {
        SetText(textChapter, "");
        SetText(textStage, "");
        SetText(textCoin, "0");
        SetText(textDiamond, "0");
    }
}

void MainScene::OnClick_OpenStoryMode() {
    Engine::World* w = gameObject()->world();
    if (!w) return;
    const int c = StoryProgress::CompletedStoryStage();
    // Progress decides how far in the player lands: nothing done opens stage1 directly, an
    // unfinished first chapter opens its stage list, and anything beyond opens the chapter list.
    if (c == 0) {
        // A new player goes straight into the first stage.
        Core::GamingManager::SetUsingStage(stage1);
        w->LoadScene(GameSceneExtensions::Name(GameScene::Gaming));
    } else if (c < StageConstants::StageCountOfChapters[0]) {
        // Set before the load, because the chapter scene reads it when it starts.
        ChapterScene::SelectedChapter = 0;
        w->LoadScene(GameSceneExtensions::Name(GameScene::Chapter));
    } else {
        w->LoadScene(GameSceneExtensions::Name(GameScene::StoryMode));
    }
}

void MainScene::OnClick_Quit() {
    Engine::App::Quit();
}

void MainScene::OnClick_GoToUrl(std::string url) {
    std::string address;
    // Text that does not decode opens nothing and gives no message.
    if (Player::SaveUtil::Decrypt(url, address)) Engine::App::OpenURL(address);
}

void MainScene::Action_CreatePlayer(std::string name) {
    Player::PlayerManager::CreatePlayer(name);
}

// Takes chapter sizes off the count until it goes below zero. With chapters of 10 stages and 12
// completed, 12 - 10 = 2 and 2 - 10 = -8, so the answer is chapter 2. When all stages are done the
// result is 1.
int MainScene::GetCurrentChapter(int completedStages) {
    int k = 1;
    for (int count : StageConstants::StageCountOfChapters) {
        completedStages -= count;
        if (completedStages < 0) return k;
        ++k;
    }
    return 1;
}

// The remainder within the chapter plus one: in the same case 12 - 10 = 2 is below 10, so stage 3
// is next. It must walk the chapters as GetCurrentChapter does, since the two numbers are shown as
// a pair; it too gives 1 when all is done.
int MainScene::GetCurrentStage(int completedStages) {
    for (int count : StageConstants::StageCountOfChapters) {
        if (completedStages < count) return completedStages + 1;
        completedStages -= count;
    }
    return 1;
}

}  // namespace Scenes
