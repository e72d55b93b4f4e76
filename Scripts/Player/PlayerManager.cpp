#include "Scripts/Player/PlayerManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Data/Files.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Player/SaveUtil.h"

namespace Player {

namespace {
std::unique_ptr<PlayerSave>& Current() {
    static std::unique_ptr<PlayerSave> p;
    return p;
}
}  // namespace

PlayerSave* PlayerManager::CurrentPlayer() {
    return Current().get();
}

void PlayerManager::SetCurrentPlayer(std::unique_ptr<PlayerSave> player) {
    Current() = std::move(player);
}

std::string PlayerManager::PlayerFolderPath() {
    return Engine::Files::PersistentDataFolder() + "/Players";
}

bool PlayerManager::SaveCurrentPlayer() {
    PlayerSave* p = CurrentPlayer();
    if (!p) return false;
    const std::string folder = PlayerFolderPath();
    Engine::Files::CreateDirectories(folder);
    std::string error;
    if (!SaveUtil::Save(*p, folder + "/" + p->name, error)) {
        Engine::Log::Error("profile \"" + p->name + "\" not saved: " + error);
        return false;
    }
    return true;
}

}  // namespace Player
