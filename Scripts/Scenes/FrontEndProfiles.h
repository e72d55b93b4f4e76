#pragma once
// What the front-end scenes ask of the profiles: the current profile's name, making a new one and asking
// the player for a name. One place, so the scenes read the same whichever way profiles are kept.
#include <functional>
#include <string>

namespace Player {
struct PlayerSave;
}

namespace Scenes {

class FrontEndProfiles {
public:
    static Player::PlayerSave* Current();
    // Reads the stored profiles and makes one current, when none is yet.
    static void Init();
    // "-" without a current profile.
    static std::string CurrentPlayerName();
    static void CreatePlayer(const std::string& name);
    // The name dialog: "新用户" / "请输入你的名字:", the name going to `onCommit`.
    static void AskForNewPlayer(bool cancelable, std::function<void(std::string)> onCommit);
    // The current profile's completed story stages; 0 without one.
    static int CompletedStoryStage();
};

}  // namespace Scenes
