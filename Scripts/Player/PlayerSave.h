#pragma once
// One player profile: the record written to the profile's save file. Its four fields are the members
// of the file, in this order.
#include <string>
#include <vector>

#include "Engine/Core/TypeMacros.h"
#include "Scripts/Stage/StageStatus.h"

namespace Player {

struct PlayerSave {
    RR_STRUCT_TYPE(PlayerSave)

    // Also the name of the profile's file and its entry in the list of profiles.
    std::string name;
    int coinCount = 0;
    // Shown by the main scene; nothing in the game changes it.
    int diamondCount = 0;
    // Entry i is the result of the stage whose id is i; story stages are completed in order.
    std::vector<Stage::StageStatus> stageGoalStatusList;

    PlayerSave() = default;
    explicit PlayerSave(std::string n) : name(std::move(n)) {}

    int CompletedStoryStage() const { return static_cast<int>(stageGoalStatusList.size()); }
    bool StageCompleted(int id) const { return id >= 0 && id < CompletedStoryStage(); }
    // Only for completed stages: callers test StageCompleted first.
    Stage::StageStatus GetStageStatus(int id) const { return stageGoalStatusList[static_cast<size_t>(id)]; }
    // Replaces the result of a completed stage, appends that of the next story stage; other ids are
    // not stored.
    void SetStageStatus(int id, Stage::StageStatus status);
    // Brains earned on the stages firstStage..lastStage (both included); lastStage is cut to the last
    // completed stage.
    int GetBrainCount(int firstStage, int lastStage) const;
};

}  // namespace Player
