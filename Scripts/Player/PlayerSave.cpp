#include "Scripts/Player/PlayerSave.h"

#include "Engine/Core/Register.h"

namespace Player {

RR_REGISTER_STRUCT(PlayerSave) {
    RR_FIELD(name);
    RR_FIELD(coinCount);
    RR_FIELD(diamondCount);
    RR_FIELD(stageGoalStatusList);
}

void PlayerSave::SetStageStatus(int id, Stage::StageStatus status) {
    if (StageCompleted(id))
        stageGoalStatusList[static_cast<size_t>(id)] = status;
    else
        stageGoalStatusList.push_back(status);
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
