#pragma once
// The current profile's story progress as the front-end scenes read it.
#include <string>

namespace Player {
struct PlayerSave;
}

namespace Scenes {

struct StoryProgress {
    // The current profile, or none.
    static const Player::PlayerSave* Current();
    // Stages of the story the current profile has completed; 0 without a profile.
    static int CompletedStoryStage();

    // What opens a locked chapter (counted from 0): finishing the chapter before it. Empty for the first.
    static std::string ChapterLockText(int chapter);
    // What opens the locked stage at `index` (from 0) of `chapter`: the stage before it, or the chapter
    // before it for a chapter's first stage.
    static std::string StageLockText(int chapter, int index);
    // What a stage not made yet says: that it is still to come.
    static std::string ComingSoonText();
};

}  // namespace Scenes
