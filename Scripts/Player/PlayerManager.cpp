/*
 * Keeps three things in step: the list of names in memory, its copy in the settings store, and one
 * save file per profile. Init reads the list and looks for a profile to make current; after that,
 * creating or switching ends in SetCurrentPlayer, which reorders the list and stores it.
 * LoadPlayer and SavePlayer are the gate to the save files: they check the name before using it as
 * a path and tell the player of a failure through Report, so their callers just return. The list
 * and the current profile are static, shared by the whole program.
 */
#include "Scripts/Player/PlayerManager.h"

#include <algorithm>
#include <cstdio>

#include "Engine/Core/Log.h"
#include "Engine/Data/Files.h"
#include "Engine/Data/Settings.h"
#include "Engine/UI/Localization.h"
#include "Scripts/Player/SaveUtil.h"
#include "Scripts/UI/Dialogs/MessageDialog.h"
#include "Scripts/UI/Subtitle.h"

namespace Player {

namespace {

// Decodes one UTF-8 sequence at `i`; false on a malformed, overlong or surrogate sequence.
bool NextCodePoint(std::string_view s, size_t& i, char32_t& cp) {
    // Unsigned, because char may be signed and the shifts and comparisons below need 0 to 255.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    // n is the number of bytes that follow the first, told by its leading bits; -1 for a byte that
    // cannot start a sequence. E7 94 A8 has n = 2 and builds up 7, 0x1D4, 0x7528.
    int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + size_t(n) >= s.size()) return false;
    cp = n == 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= n; ++k) {
        unsigned char c = byte(i + size_t(k));
        if ((c >> 6) != 2) return false;
        cp = cp << 6 | (c & 0x3F);
    }
    // The least value that needs n following bytes. C0 AF would decode to 0x2F, a "/" spelled in
    // two bytes; it is below 0x80 and refused.
    static constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < Smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += size_t(n) + 1;
    return true;
}

std::string Quoted(const std::string& name) {
    return Engine::Localization::Format("用户“{0}”", {name});
}

}  // namespace

bool PlayerManager::IsValidPlayerName(std::string_view name, std::string* problem) {
    auto refuse = [&](std::string why) {
        if (problem) *problem = std::move(why);
        return false;
    };
    if (name.empty()) return refuse("用户名不能为空");
    if (name == "." || name == "..") return refuse("用户名不能是“.”或“..”");
    int length = 0;
    for (size_t i = 0; i < name.size();) {
        char32_t cp;
        if (!NextCodePoint(name, i, cp)) return refuse("用户名含有无法识别的字符");
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return refuse("用户名不能含有控制字符");
        // A "-" would split the name in two when Init reads the list back, and a slash would make
        // the path point into another folder.
        if (cp == U'-' || cp == U'/' || cp == U'\\')
            return refuse(Engine::Localization::Format("用户名不能含有“{0}”", {std::string(1, char(cp))}));
        ++length;
    }
    // Counts code points, so 32 Chinese characters pass although they take 96 bytes.
    if (length > MaxNameLength)
        return refuse(Engine::Localization::Format("用户名不能超过{0}个字", {std::to_string(MaxNameLength)}));
    return true;
}

std::string PlayerManager::PlayerFolderPath() {
    return Engine::Files::PersistentDataFolder() + "/Players";
}

// Only joins the two parts, without a check of its own. Ghost file names pass through here as well
// as profile names.
std::string PlayerManager::FileOf(const std::string& name) {
    return PlayerFolderPath() + "/" + name;
}

namespace {
constexpr std::string_view GhostSuffix = ".ghost";
}

// For "Ann" and "Story/3" the file is "Ann-Story.3.ghost"; a slash left in would name a subfolder.
std::string PlayerManager::GhostFileOf(const std::string& name, const std::string& stageRecord) {
    std::string stage = stageRecord;
    for (char& c : stage)
        if (c == '/') c = '.';
    return FileOf(name) + NameSeparator + stage + std::string(GhostSuffix);
}

// Returns bare file names, not paths. The separator in the prefix keeps the ghosts of "Anna" out
// of the list for "Ann". The size test asks for at least one character between prefix and suffix,
// and keeps the subtraction for the suffix from wrapping below zero.
std::vector<std::string> PlayerManager::GhostFilesOf(const std::string& name) {
    std::vector<std::string> files;
    const std::string prefix = name + NameSeparator;
    for (const std::string& f : Engine::Files::ListFiles(PlayerFolderPath()))
        if (f.size() > prefix.size() + GhostSuffix.size() && f.compare(0, prefix.size(), prefix) == 0 &&
            f.compare(f.size() - GhostSuffix.size(), GhostSuffix.size(), GhostSuffix) == 0)
            files.push_back(f);
    return files;
}

void PlayerManager::Init() {
    Engine::Files::CreateDirectories(PlayerFolderPath());
    // Only the game writes into this folder: every temporary file there is of a save cut short.
    if (int n = Engine::Files::RemoveInterruptedWritesIn(PlayerFolderPath()))
        Engine::Log::Info("removed " + std::to_string(n) + " temporary files of interrupted saves");
    _playerNameList.clear();
    std::string text = Engine::Settings::Main().GetString(PlayerListKey, "");
    if (text.empty()) return;
    // Empty pieces are kept: they are entries the player can still see and delete.
    size_t start = 0;
    // "Ann--Bob" gives "Ann", "" and "Bob". At least one piece is always added, so front() below
    // has an element.
    while (true) {
        size_t dash = text.find(NameSeparator, start);
        _playerNameList.push_back(
            text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    // The record in memory may hold progress not saved yet, which loading it again would lose.
    if (_currentPlayer && _currentPlayer->name == _playerNameList.front()) return;
    MakeFirstReadableCurrent();
}

std::vector<std::string> PlayerManager::PlayerNames() {
    return _playerNameList;
}

PlayerSave* PlayerManager::CurrentPlayer() {
    return _currentPlayer.get();
}

// Takes ownership and destroys the previous record, so a pointer got earlier from CurrentPlayer()
// is no longer valid. A name not in the list yet is added by the same insertion, which is how
// CreatePlayer lists a new profile.
void PlayerManager::SetCurrentPlayer(std::unique_ptr<PlayerSave> player) {
    _currentPlayer = std::move(player);
    if (!_currentPlayer) return;
    auto it = std::find(_playerNameList.begin(), _playerNameList.end(), _currentPlayer->name);
    if (it != _playerNameList.end()) _playerNameList.erase(it);
    _playerNameList.insert(_playerNameList.begin(), _currentPlayer->name);
    SavePlayerList();
}

std::string PlayerManager::CurrentPlayerName() {
    return _currentPlayer ? _currentPlayer->name : "-";
}

bool PlayerManager::SetCurrentPlayerName(const std::string& name) {
    if (_currentPlayer && _currentPlayer->name == name) return true;
    std::unique_ptr<PlayerSave> loaded = LoadPlayer(name);
    if (!loaded) return false;
    SetCurrentPlayer(std::move(loaded));
    return true;
}

void PlayerManager::MakeFirstReadableCurrent() {
    // A copy: making a profile current reorders the list.
    std::vector<std::string> names = _playerNameList;
    // With "Ann-Bob-Cid" stored and Ann's file damaged, the player is told about Ann, Bob becomes
    // current, and the list is stored as "Bob-Ann-Cid".
    for (const std::string& name : names)
        if (SetCurrentPlayerName(name)) return;
}

bool PlayerManager::CreatePlayer(const std::string& name) {
    std::string problem;
    if (!IsValidPlayerName(name, &problem)) {
        Report(problem);
        return false;
    }
    if (Engine::Files::Exists(FileOf(name))) {
        // A save the list lost (a damaged settings file, say): take it back rather than write over it.
        std::unique_ptr<PlayerSave> found = LoadPlayer(name);
        // LoadPlayer has already told the player why; the file is left alone and no new profile
        // takes its place.
        if (!found) return false;
        SetCurrentPlayer(std::move(found));
        Report(Engine::Localization::Format("找回了{0}的存档", {Quoted(name)}));
        return true;
    }
    auto player = std::make_unique<PlayerSave>(name);
    // The file first: a profile whose file could not be written is not listed.
    if (!SavePlayer(*player)) return false;
    SetCurrentPlayer(std::move(player));
    return true;
}

bool PlayerManager::RenamePlayer(const std::string& oldName, const std::string& newName) {
    std::string problem;
    if (!IsValidPlayerName(newName, &problem) || !IsValidPlayerName(oldName, &problem)) {
        Report(problem);
        return false;
    }
    // Saving under the same name and then deleting the old file would delete the profile.
    if (oldName == newName) return true;
    if (Engine::Files::Exists(FileOf(newName))) {
        Report(Engine::Localization::Format("{0}已存在", {Quoted(newName)}));
        return false;
    }
    // The current profile is renamed in its own record, so pointers to it stay valid and its
    // unsaved progress goes into the new file. Another profile is loaded just for the renaming.
    PlayerSave* record = nullptr;
    std::unique_ptr<PlayerSave> loaded;
    if (_currentPlayer && _currentPlayer->name == oldName) {
        record = _currentPlayer.get();
    } else {
        loaded = LoadPlayer(oldName);
        if (!loaded) return false;
        record = loaded.get();
    }
    // SavePlayer takes the path from the record's name, so the name changes first. If saving fails
    // it is put back, or the current profile would no longer match its file and list entry.
    record->name = newName;
    if (!SavePlayer(*record)) {
        record->name = oldName;
        return false;
    }
    // Only after the new file is written, so a failure before this point leaves the old save in
    // place.
    Engine::Files::Delete(FileOf(oldName));
    // The ghosts follow; one that cannot be moved is only a ghost.
    for (const std::string& f : GhostFilesOf(oldName)) {
        // Keeps everything after the old name: "Ann-Story.3.ghost" becomes "Bob-Story.3.ghost".
        const std::string to = newName + f.substr(oldName.size());
        if (std::rename(FileOf(f).c_str(), FileOf(to).c_str()) != 0)
            Engine::Log::Warning("ghost " + FileOf(f) + " not moved to " + FileOf(to));
    }
    auto it = std::find(_playerNameList.begin(), _playerNameList.end(), oldName);
    if (it != _playerNameList.end()) *it = newName;
    SavePlayerList();
    return true;
}

void PlayerManager::DeletePlayer(const std::string& name) {
    // A name that is no file name (from a hand-edited list) only leaves the list: no file is touched.
    if (IsValidPlayerName(name)) {
        Engine::Files::Delete(FileOf(name));
        for (const std::string& f : GhostFilesOf(name)) Engine::Files::Delete(FileOf(f));
    }
    auto it = std::find(_playerNameList.begin(), _playerNameList.end(), name);
    if (it != _playerNameList.end()) _playerNameList.erase(it);
    SavePlayerList();
    // The name has left the list by now, so the search for a successor cannot try it again. With
    // no current profile the name compared is "-", which no piece of the split list can equal.
    if (CurrentPlayerName() != name) return;
    // The deleted profile must not stay current even when the next one cannot be read.
    _currentPlayer.reset();
    MakeFirstReadableCurrent();
}

bool PlayerManager::SaveCurrentPlayer() {
    return _currentPlayer && SavePlayer(*_currentPlayer);
}

bool PlayerManager::PlayerExist(const std::string& name) {
    return std::find(_playerNameList.begin(), _playerNameList.end(), name) != _playerNameList.end();
}

// Clears memory only; the stored list and the save files remain for the next Init.
void PlayerManager::Clear() {
    _playerNameList.clear();
    _currentPlayer.reset();
}

// The counterpart of the split in Init: "Ann" and "Bob" are stored as "Ann-Bob". An empty list is
// stored as empty text, which Init reads as no profiles. If the flush fails, the list in memory
// stays as changed.
void PlayerManager::SavePlayerList() {
    std::string text;
    for (size_t i = 0; i < _playerNameList.size(); ++i) {
        if (i) text += NameSeparator;
        text += _playerNameList[i];
    }
    Engine::Settings& store = Engine::Settings::Main();
    store.SetString(PlayerListKey, text);
    std::string error;
    if (!store.Flush(&error)) {
        Engine::Log::Error("the list of profiles was not saved: " + error);
        Report("用户列表未能保存（无法写入设置文件）");
    }
}

std::unique_ptr<PlayerSave> PlayerManager::LoadPlayer(const std::string& name) {
    std::string problem;
    if (!IsValidPlayerName(name, &problem)) {
        Report(problem);
        return nullptr;
    }
    const std::string path = FileOf(name);
    if (!Engine::Files::Exists(path)) {
        Engine::Log::Warning("profile \"" + name + "\": " + path + " is missing");
        Report(Engine::Localization::Format("找不到{0}的存档", {Quoted(name)}));
        return nullptr;
    }
    // Filled apart from the current profile, so a load that fails halfway changes nothing in use.
    auto player = std::make_unique<PlayerSave>();
    std::string error;
    SaveUtil::Fault fault = SaveUtil::Fault::None;
    bool ok = SaveUtil::Load(path, *player, &error, &fault);
    if (fault == SaveUtil::Fault::Unreadable) {
        // Not damage: the file may be fine once it can be read (its permissions, or it is no file).
        Engine::Log::Warning("profile \"" + name + "\" cannot be opened (the file is kept): " + error);
        Report(Engine::Localization::Format(
            "{0}的存档文件打不开（没有读取权限，或不是普通文件）。存档文件保持原样，其他用户不受影响",
            {Quoted(name)}));
        return nullptr;
    }
    if (ok) {
        // The file can hold numbers that are no StageStatus. One such entry refuses the whole
        // profile, so code that counts results does not meet them.
        for (Stage::StageStatus s : player->stageGoalStatusList) {
            int v = static_cast<int>(s);
            if (v < 0 || v > 7) {
                error = path + ": field \"stageGoalStatusList\": " + std::to_string(v) +
                        " is not a stage result (0 to 7)";
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        Engine::Log::Warning("profile \"" + name + "\" cannot be read (the file is kept): " + error);
        Report(Engine::Localization::Format("{0}的存档已损坏，无法读取。存档文件保持原样，其他用户不受影响",
                                            {Quoted(name)}));
        return nullptr;
    }
    // The file's name is the one the list knows; a record carrying another name would split the two.
    player->name = name;
    return player;
}

bool PlayerManager::SavePlayer(const PlayerSave& player) {
    std::string problem;
    if (!IsValidPlayerName(player.name, &problem)) {
        Report(problem);
        return false;
    }
    // Repeated here although Init does it too, so a save still works if the folder was removed
    // during the run.
    Engine::Files::CreateDirectories(PlayerFolderPath());
    std::string error;
    if (!SaveUtil::Save(player, FileOf(player.name), &error)) {
        Engine::Log::Error("profile \"" + player.name + "\" was not saved (the old file is kept): " + error);
        Report(Engine::Localization::Format("{0}的存档未能保存（磁盘已满或无法写入），原来的存档保持不变",
                                            {Quoted(player.name)}));
        return false;
    }
    return true;
}

void PlayerManager::Report(const std::string& content) {
    // Logged first and in both cases, so the message can be found after the dialog or subtitle is
    // gone.
    Engine::Log::Warning(content);
    // The stage scene has no dialogs: a save that fails after a win is told on its subtitle line.
    if (UI::Dialogs::MessageDialog::Instance())
        UI::Dialogs::MessageDialog::Show({"提示:", content});
    else
        UI::Subtitle::Show(content, ReportSeconds);
}

}  // namespace Player
