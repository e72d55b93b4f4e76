#pragma once
// Profiles in a temporary folder: the persistent-data folder and the stored-settings file both live in
// it, so every test starts from a device without profiles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Engine/Data/Files.h"
#include "Engine/Data/Settings.h"
#include "Scripts/Player/PlayerManager.h"
#include "tests/Support/TestSupport.h"

namespace PlayerTest {

class ProfileFolder {
public:
    ProfileFolder() {
        if (const char* old = std::getenv("XDG_DATA_HOME")) _oldData = old, _hadData = true;
        setenv("XDG_DATA_HOME", (dir.Path() + "/data").c_str(), 1);
        std::string error;
        Engine::Settings::Main().Open(SettingsFile(), &error);
        Player::PlayerManager::Clear();
    }
    ~ProfileFolder() {
        Player::PlayerManager::Clear();
        if (_hadData)
            setenv("XDG_DATA_HOME", _oldData.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        Engine::Settings::Main().Open(dir.File("gone/settings.json"));
    }

    std::string SettingsFile() const { return dir.File("config/settings.json"); }
    std::string Players() const { return Player::PlayerManager::PlayerFolderPath(); }
    std::string SaveOf(const std::string& name) const { return Players() + "/" + name; }
    std::string Read(const std::string& path) const {
        std::string text;
        Engine::Files::ReadAllText(path, text);
        return text;
    }
    std::string StoredList() const { return Engine::Settings::Main().GetString("playerList", "<none>"); }
    // What the settings file on disk says (flushed), not the store in memory.
    std::string ListOnDisk() const {
        Engine::Settings reread;
        reread.Open(SettingsFile());
        return reread.GetString("playerList", "<none>");
    }
    void WriteSave(const std::string& name, const std::string& content) const {
        Engine::Files::CreateDirectories(Players());
        ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(SaveOf(name), content));
    }

    TestSupport::TempDir dir;

private:
    std::string _oldData;
    bool _hadData = false;
};

}  // namespace PlayerTest
