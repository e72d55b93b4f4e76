#pragma once
// The current profile's story progress as the front-end scenes read it.
namespace Player {
struct PlayerSave;
}

namespace Scenes {

struct StoryProgress {
    // The current profile, or none.
    static const Player::PlayerSave* Current();
    // Stages of the story the current profile has completed; 0 without a profile.
    static int CompletedStoryStage();
};

}  // namespace Scenes
