#pragma once
// The current player profile, owned for the whole run of the program (it survives scene loads).
//
// This holds what a stage run needs: the current profile and saving it to its file in the profile
// folder. The list of profiles and creating, renaming and deleting them build on it.
#include <memory>
#include <string>

namespace Player {

struct PlayerSave;

class PlayerManager {
public:
    // The current profile, or none before one is chosen.
    static PlayerSave* CurrentPlayer();
    static void SetCurrentPlayer(std::unique_ptr<PlayerSave> player);
    // Writes the current profile to its file; false (the old file kept) when that fails.
    static bool SaveCurrentPlayer();
    // The persistent-data folder followed by "/Players".
    static std::string PlayerFolderPath();
};

}  // namespace Player
