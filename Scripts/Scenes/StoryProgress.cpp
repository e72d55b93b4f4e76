/*
 * Gives the story scenes read-only access to the current profile and the translated texts for
 * locked buttons.
 */
#include "Scripts/Scenes/StoryProgress.h"

#include "Engine/UI/Localization.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Scenes/ChapterScene.h"

namespace Scenes {

const Player::PlayerSave* StoryProgress::Current() {
    return Player::PlayerManager::CurrentPlayer();
}

int StoryProgress::CompletedStoryStage() {
    const Player::PlayerSave* p = Current();
    return p ? p->CompletedStoryStage() : 0;
}

std::string StoryProgress::ChapterLockText(int chapter) {
    // The first chapter has none before it, so ChapterName(-1) is empty and so is the lock text.
    const std::string_view before = ChapterScene::ChapterName(chapter - 1);
    if (before.empty()) return {};
    return Engine::Localization::Format("通过第{0}章后开启", {before});
}

std::string StoryProgress::ComingSoonText() {
    return std::string(Engine::Localization::Lookup("敬请期待"));
}

std::string StoryProgress::StageLockText(int chapter, int index) {
    // A stage's position from 0 equals its predecessor's number from 1: index 3, the fourth stage,
    // names stage 3. The first stage depends on the previous chapter instead.
    if (index <= 0) return ChapterLockText(chapter);
    return Engine::Localization::Format("通过第{0}关后开启", {std::to_string(index)});
}

}  // namespace Scenes
