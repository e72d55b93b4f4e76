/*
 * Keeps the running tallies of one stage run and compares them with stage goals. Events raise the
 * counters through the Record methods, while Update adds frame time until the gaming manager
 * reports a win or defeat. GoalReached and GetRecordedGoalNumber switch over the same goal types
 * and read the same counters, so a new goal type needs a case in both.
 */
#include "Scripts/Core/GamingRecorder.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Core/GamingManager.h"

namespace Core {

RR_REGISTER(GamingRecorder, Engine::Behaviour) {}

using Stage::StageGoal;
using Stage::StageGoalType;

void GamingRecorder::Start() {
    _collectCountDict.clear();
}

void GamingRecorder::Update() {
    // The clock stops the moment the outcome is decided, before its panel shows.
    GamingManager* gm = GamingManager::Instance();
    // Without a manager the clock keeps running, since nothing can say that the run is decided.
    if (gm && (gm->IsWin() || gm->IsDefeat())) return;
    _escapedTime += Engine::Time::DeltaTime();
}

void GamingRecorder::RecordCollect(const std::string& unit) {
    auto it = _collectCountDict.find(unit);
    if (it == _collectCountDict.end()) it = _collectCountDict.emplace(unit, 0).first;
    it->second = Engine::Mathf::SaturatingAdd(it->second, 1);
}

int GamingRecorder::GetCollectCount(std::string_view unit) const {
    auto it = _collectCountDict.find(unit);
    return it == _collectCountDict.end() ? 0 : it->second;
}

// A hero hit again and again counts once, until it has been left alone for the whole window.
void GamingRecorder::RecordInjure() {
    const float now = Engine::Time::GameTime();
    // With hits at 1.0, 1.3 and 1.7 s the gaps are 0.3 and 0.4 s, so one injury counts; a hit at
    // 2.3 s is 0.6 s after the last and counts again.
    if (now - _lastInjuredTime >= InjuryWindow) _injureTimes = Engine::Mathf::SaturatingAdd(_injureTimes, 1);
    _lastInjuredTime = now;
}

bool GamingRecorder::GoalReached(const StageGoal& goal) const {
    switch (goal.type) {
        case StageGoalType::CollectCoins:
            return _coinCollectCount >= goal.number;
        case StageGoalType::Collect:
        case StageGoalType::Destroy:
        case StageGoalType::Kill:
            return GetCollectCount(goal.unit) >= goal.number;
        // Injuries and times are upper limits, so these goals hold from the start and can be lost
        // later, unlike the counts above.
        case StageGoalType::NumberOfInjures:
            return _injureTimes <= goal.number;
        case StageGoalType::CompleteTime:
        case StageGoalType::KillTime:
            return _escapedTime <= static_cast<float>(goal.number);
    }
    return false;
}

int GamingRecorder::GetRecordedGoalNumber(const StageGoal& goal) const {
    switch (goal.type) {
        case StageGoalType::CollectCoins:
            return _coinCollectCount;
        case StageGoalType::Collect:
        case StageGoalType::Destroy:
        case StageGoalType::Kill:
            return GetCollectCount(goal.unit);
        case StageGoalType::NumberOfInjures:
            return _injureTimes;
        case StageGoalType::CompleteTime:
        case StageGoalType::KillTime:
            // The fraction is cut off: 12.9 s shows as 12, while GoalReached compares the full
            // 12.9.
            return static_cast<int>(_escapedTime);
    }
    return 0;
}

}  // namespace Core
