#include "Scripts/Player/PlayerSave.h"

#include "Engine/Core/Register.h"

namespace Player {

namespace {
// Counts only grow from 0 and stop at the top of the range, so a negative one is damage.
bool CheckCount(const void* field, std::string& error) {
    if (*static_cast<const int*>(field) >= 0) return true;
    error = "a count cannot be negative";
    return false;
}
}  // namespace

RR_REGISTER_STRUCT(PlayerSave) {
    RR_FIELD(name);
    RR_FIELD_CHECKED(coinCount, &CheckCount);
    RR_FIELD_CHECKED(diamondCount, &CheckCount);
    RR_FIELD(stageGoalStatusList);
}

void PlayerSave::SetStageStatus(int id, Stage::StageStatus status) {
    if (StageCompleted(id))
        stageGoalStatusList[static_cast<size_t>(id)] = status;
    else if (id == CompletedStoryStage())
        stageGoalStatusList.push_back(status);
    // Any other id (a gallery, a stage started out of order from the command line) is no story stage
    // in reach: appending it would credit the next story stage with a result it never earned.
}

int PlayerSave::GetBrainCount(int firstStage, int lastStage) const {
    if (lastStage > CompletedStoryStage() - 1) lastStage = CompletedStoryStage() - 1;
    if (firstStage < 0) firstStage = 0;
    if (lastStage < firstStage) return 0;
    int brains = 0;
    for (int i = firstStage; i <= lastStage; ++i)
        brains += Stage::StageStatusExtensions::BrainCount(stageGoalStatusList[static_cast<size_t>(i)]);
    return brains;
}

}  // namespace Player
