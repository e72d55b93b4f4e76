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
    const auto& names = ChapterScene::ChapterNames;
    if (chapter <= 0 || chapter > static_cast<int>(names.size())) return {};
    return Engine::Localization::Format(
        "通过第{0}章后开启", {Engine::Localization::Lookup(names[static_cast<size_t>(chapter - 1)])});
}

std::string StoryProgress::StageLockText(int chapter, int index, bool made) {
    if (!made) return std::string(Engine::Localization::Lookup("敬请期待"));
    if (index <= 0) return ChapterLockText(chapter);
    return Engine::Localization::Format("通过第{0}关后开启", {std::to_string(index)});
}

}  // namespace Scenes
