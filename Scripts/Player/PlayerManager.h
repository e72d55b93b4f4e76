#pragma once
// The player profiles of this device: the list of their names (in the stored settings, the current
// profile first) and the current profile, owned here for the whole run of the program.
//
// A profile's name is the name of its save file in PlayerFolderPath(). Names that cannot safely be file
// names or list entries are refused here, whichever way they came, with a message to the player and
// nothing written. A missing or damaged save file is never written over: the player is told which profile
// it is, the file stays as it is, and the other profiles go on working.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Player/PlayerSave.h"

namespace Player {

class PlayerManager {
public:
    static constexpr const char* PlayerListKey = "playerList";
    // Names are joined by this in the stored list, so no name may hold it.
    static constexpr char NameSeparator = '-';
    // Characters (code points), not bytes.
    static constexpr int MaxNameLength = 32;

    // Reads the list of names from the stored settings and makes the first profile whose file can be read
    // current (profiles that cannot be read stay listed, and the player is told).
    static void Init();
    // A copy of the names, the current profile's first.
    static std::vector<std::string> PlayerNames();
    // The persistent-data folder followed by "/Players".
    static std::string PlayerFolderPath();

    // The current profile, or none.
    static PlayerSave* CurrentPlayer();
    // Makes `player` current; its name moves to the front of the list, which is stored. None only clears
    // the current profile.
    static void SetCurrentPlayer(std::unique_ptr<PlayerSave> player);
    // "-" when there is no current profile.
    static std::string CurrentPlayerName();
    // Loads the named profile and makes it current, unless it is current already. False when its file
    // is missing or damaged (the current profile then stays as it was).
    static bool SetCurrentPlayerName(const std::string& name);

    // A new profile, saved and made current. A save file of that name left on disk by a lost list is
    // taken back instead of written over. False when nothing was made.
    static bool CreatePlayer(const std::string& name);
    // The profile's file is written under the new name before the old one goes; the name keeps its
    // place in the list and a current profile stays current.
    static bool RenamePlayer(const std::string& oldName, const std::string& newName);
    // Deletes the profile's file and its name; when it was current, the first readable profile left
    // becomes current, or none.
    static void DeletePlayer(const std::string& name);
    // Writes the current profile's file; false (the old file kept, the player told) when that fails.
    static bool SaveCurrentPlayer();
    // Exact comparison.
    static bool PlayerExist(const std::string& name);

    // True when `name` can be a profile: not empty, not "." or "..", at most MaxNameLength characters of
    // valid UTF-8, and no "-", "/", "\" or control character. Otherwise `problem` is the player's message.
    static bool IsValidPlayerName(std::string_view name, std::string* problem = nullptr);

    // The file of the profile's ghost of a stage (its best run), beside its save:
    // "<name>-<stage record, / as .>.ghost". No save can have that name, since names hold no "-".
    // Ghosts go with their profile when it is renamed or deleted.
    static std::string GhostFileOf(const std::string& name, const std::string& stageRecord);

    // Back to the state before Init: no list and no current profile.
    static void Clear();

    // Tells the player (the message dialog, or the subtitle line in a scene without dialogs) and the log.
    static void Report(const std::string& content);

private:
    static void SavePlayerList();
    static std::unique_ptr<PlayerSave> LoadPlayer(const std::string& name);
    static bool SavePlayer(const PlayerSave& player);
    static std::string FileOf(const std::string& name);
    // Makes the first profile of the list whose file can be read current; none when no file can.
    static void MakeFirstReadableCurrent();
    // The ghost files of a profile.
    static std::vector<std::string> GhostFilesOf(const std::string& name);
    // Scaled seconds a report stays on the subtitle line.
    static constexpr float ReportSeconds = 4.0f;

    static inline std::vector<std::string> _playerNameList;
    static inline std::unique_ptr<PlayerSave> _currentPlayer;
};

}  // namespace Player
