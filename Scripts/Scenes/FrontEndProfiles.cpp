/*
 * Passes the front-end scenes' questions about profiles on to PlayerManager, with "-" and 0 as the
 * answers when no profile is current.
 */
#include "Scripts/Scenes/FrontEndProfiles.h"

#include <memory>

#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/PlayerSave.h"

namespace Scenes {

Player::PlayerSave* FrontEndProfiles::Current() {
    return Player::PlayerManager::CurrentPlayer();
}

void FrontEndProfiles::Init() {}

std::string FrontEndProfiles::CurrentPlayerName() {
    const Player::PlayerSave* p = Current();
    return p ? p->name : std::string("-");
}

void FrontEndProfiles::CreatePlayer(const std::string& name) {
    // The new profile must be made current before saving, as SaveCurrentPlayer takes no profile.
    // Ownership passes to PlayerManager.
    Player::PlayerManager::SetCurrentPlayer(std::make_unique<Player::PlayerSave>(name));
    Player::PlayerManager::SaveCurrentPlayer();
}

void FrontEndProfiles::AskForNewPlayer(bool, std::function<void(std::string)>) {}

int FrontEndProfiles::CompletedStoryStage() {
    const Player::PlayerSave* p = Current();
    return p ? p->CompletedStoryStage() : 0;
}

}  // namespace Scenes
