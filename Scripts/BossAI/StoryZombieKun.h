#pragma once
// The flying zombie boss of the story stage: a fixed script without random choices. It flies to its
// first spot (phase 0), shoots once from each of a list of points (1), shoots along each of a list of
// paths (2), and at last howls, aims at the hero once and charges along that line for as long as it
// exists (3). It does not look at its health: the stage ends the scene by its own means (the kill, a
// countdown). Mouth states play on animator layer 1.
#include <vector>

#include "Engine/Core/Routine.h"
#include "Scripts/Core/BossAI/BossAIBase.h"
#include "Scripts/Core/BossAI/BossPhase.h"
#include "Scripts/Utils/Path.h"

namespace Engine {
class AudioClip;
}

namespace BossAI {

class StoryZombieKun : public BossAIBase {
    RR_TYPE(StoryZombieKun)
public:
    static constexpr int MouthLayer = 1;

    struct Phase0 : PhaseBase<StoryZombieKun> {
        RR_STRUCT_TYPE(Phase0)
        Engine::Vec2 firstStayPoint;
        float moveSpeed = 5;
        bool Finished() const override { return _finished; }
        void OnUpdate() override;

    private:
        bool _finished = false;
    };

    // One shot from each point, waiting stayTimeAfterOneShoot before each flight (the first too).
    struct Phase1 : PhaseBase<StoryZombieKun> {
        RR_STRUCT_TYPE(Phase1)
        float moveSpeed = 5;
        float stayTimeAfterOneShoot = 1;
        std::vector<Engine::Vec2> shootPoints;
        bool Finished() const override { return _shotTimes >= static_cast<int>(shootPoints.size()); }
        void OnUpdate() override;

    private:
        float _stayedTimeBeforeCast = 0;
        int _shotTimes = 0;
        Engine::RoutineHandle _shootRoutine;
    };

    // Each path flown once with the mouth open, a shot at every point.
    struct Phase2 : PhaseBase<StoryZombieKun> {
        RR_STRUCT_TYPE(Phase2)
        float moveSpeed = 5;
        float stayTimeAfterOneShoot = 1;
        std::vector<Utils::Path> shootPaths;
        bool Finished() const override { return _shotTimes >= static_cast<int>(shootPaths.size()); }
        void OnUpdate() override;

    private:
        float _stayedTimeBeforeCast = 0;
        int _shotTimes = 0;
    };

    // The charge: to its spot, a howl, one aim at the hero, a pause, then straight on for good.
    struct Phase3 : PhaseBase<StoryZombieKun> {
        RR_STRUCT_TYPE(Phase3)
        float speedToChargeStayPoint = 5;
        float chargeSpeed = 20;
        Engine::Vec2 chargeStayPoint;
        float stayTimeHowling = 2;
        float stayTimeAfterAim = 0.6f;
        Engine::Ref<Engine::GameObject> howlEffect, redEyeEffect, chargeEffect;  // under the boss, inactive
        void OnUpdate() override;
        Engine::Vec2 ChargeDirection() const { return _chargeDirection; }

    private:
        bool _reachedChargeStayPoint = false;
        float _stayedTimeBeforeCharge = 0;
        Engine::Vec2 _chargeDirection;
        float _stayedTimeAfterAim = 0;
    };

    Skills::SkillBase* skill = nullptr;
    float mouthOpenTime = 0.5f;
    Engine::AudioClip* howlSound = nullptr;
    Phase0 phase0;
    Phase1 phase1;
    Phase2 phase2;
    Phase3 phase3;

    // The phase the next frame runs.
    BossPhase& ChoosePhase();

    bool CheckData(std::string& phase, std::string& problem) const override;
    void Awake() override;
    void Update() override;
};

}  // namespace BossAI
