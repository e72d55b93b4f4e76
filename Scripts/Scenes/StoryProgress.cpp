#include "Scripts/Scenes/StoryProgress.h"

#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/PlayerSave.h"

namespace Scenes {

const Player::PlayerSave* StoryProgress::Current() {
    return Player::PlayerManager::CurrentPlayer();
}

int StoryProgress::CompletedStoryStage() {
    const Player::PlayerSave* p = Current();
    return p ? p->CompletedStoryStage() : 0;
}

}  // namespace Scenes
