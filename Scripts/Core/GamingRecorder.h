#pragma once
// Counts, during one stage run, what the stage goals are measured by: coins, things collected, destroyed
// or killed (by unit name), injuries of the hero and the running time; and judges the goals.
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "Engine/Core/Math.h"
#include "Scripts/Stage/StageGoal.h"
#include "Scripts/Utils/SingleBehaviour.h"

namespace Core {

class GamingRecorder : public Utils::SingleBehaviour<GamingRecorder> {
    RR_TYPE(GamingRecorder)
public:
    // Injuries closer together than this count as one.
    static constexpr float InjuryWindow = 0.5f;

    int CoinCollectCount() const { return _coinCollectCount; }
    void SetCoinCollectCount(int n) { _coinCollectCount = n; }
    int InjureTimes() const { return _injureTimes; }
    void SetInjureTimes(int n) { _injureTimes = n; }
    float EscapedTime() const { return _escapedTime; }
    void SetEscapedTime(float t) { _escapedTime = t; }

    void RecordCoinCollect() { _coinCollectCount = Engine::Mathf::SaturatingAdd(_coinCollectCount, 1); }
    void RecordCollect(const std::string& unit);
    int GetCollectCount(std::string_view unit) const;
    // An injury of the hero; one counts only after 0.5 s (scaled) without any injury.
    void RecordInjure();

    bool GoalReached(const Stage::StageGoal& goal) const;
    // The figure shown next to a goal (coins, count of the unit, injuries, whole seconds).
    int GetRecordedGoalNumber(const Stage::StageGoal& goal) const;

    void Start() override;
    void Update() override;

private:
    std::map<std::string, int, std::less<>> _collectCountDict;
    // No injury yet: the first one always counts, even in the first half second of the game clock.
    float _lastInjuredTime = -std::numeric_limits<float>::infinity();
    int _coinCollectCount = 0;
    int _injureTimes = 0;
    float _escapedTime = 0;
};

}  // namespace Core
