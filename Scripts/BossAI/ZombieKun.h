#pragma once
// The flying zombie boss: it hovers ahead of the running hero and shoots with its mouth.
//
// Phase choice each frame: the entrance (0) until it is finished; while health is above 60 % single
// shots from random points of an area (1); below it, runs of shots down or up short vertical paths (2)
// alternating with bursts from where it stands (3); once dead a howl, its parting words and a flight
// off the screen (4). Mouth states play on animator layer 1, over the body on layer 0.
#include <string>

#include "Engine/Core/Routine.h"
#include "Scripts/Core/BossAI/BossAIBase.h"
#include "Scripts/Core/BossAI/BossPhase.h"
#include "Scripts/Utils/Path.h"

namespace Engine {
class AudioClip;
}

namespace BossAI {

class ZombieKun : public BossAIBase {
    RR_TYPE(ZombieKun)
public:
    static constexpr int MouthLayer = 1;
    static constexpr float Phase1Above = 0.6f;  // of maxHealth

    // Entrance: flies to its first spot, howls there for stayTime.
    struct Phase0 : PhaseBase<ZombieKun> {
        RR_STRUCT_TYPE(Phase0)
        Engine::Vec2 firstStayPoint;
        float moveSpeed = 5;
        float stayTime = 2;
        bool Finished() const override { return _stayedTime >= stayTime; }
        void OnUpdate() override;

    private:
        bool _reachedStayPoint = false;
        float _stayedTime = 0;
    };

    // Single shots from points of the area, each 1 to 4 units from the last.
    struct Phase1 : PhaseBase<ZombieKun> {
        RR_STRUCT_TYPE(Phase1)
        float moveSpeed = 5;
        float stayTimeBeforeShoot = 1;
        Engine::Vec2 shootAreaMin, shootAreaMax;
        void OnUpdate() override;
        Engine::Vec2 NextShootPoint() const;
        Engine::Vec2 ShootPoint() const { return _shootPoint; }

    private:
        Engine::Vec2 _shootPoint, _lastShootPoint;
        float _stayedTimeBeforeCast = 0;
    };

    // Runs of 3 to 5 shots along vertical paths; after its drawn duration, hands over to phase 3 at the
    // end of a run.
    struct Phase2 : PhaseBase<ZombieKun> {
        RR_STRUCT_TYPE(Phase2)
        float moveSpeed = 8;
        float stayTimeBeforeShoot = 1;
        Engine::Vec2 shootAreaMin, shootAreaMax;
        float distanceBetweenShoots = 1;
        float minDuration = 6, maxDuration = 9;
        void OnUpdate() override;
        Utils::Path NextShootPath();
        const Utils::Path* ShootPath() const { return _hasPath ? &_shootPath : nullptr; }

    private:
        Utils::Path _shootPath;
        bool _hasPath = false;
        float _stayedTimeBeforeShoot = 0, _duration = 0, _escapedTime = 0;
    };

    // Bursts from where it stands, the mouth opening before each; after its drawn duration, hands back to
    // phase 2 with the burst that ends it.
    struct Phase3 : PhaseBase<ZombieKun> {
        RR_STRUCT_TYPE(Phase3)
        float minDuration = 5, maxDuration = 7;
        float firstStayTime = 1;
        float stayTimeBeforeShoot = 2;
        void OnUpdate() override;

    private:
        float _stayedTimeBeforeShoot = 0, _duration = 0, _escapedTime = 0;
    };

    // After death: howls, says its parting words, flies to leavePoint and removes itself.
    struct Phase4 : PhaseBase<ZombieKun> {
        RR_STRUCT_TYPE(Phase4)
        float stayTime = 1.5f;
        Engine::Vec2 leavePoint;
        std::string leaveText;
        float moveSpeed = 8;
        void OnUpdate() override;

    private:
        float _stayedTime = 0;
        bool _howled = false;
    };

    Engine::Ref<Engine::GameObject> howlEffect;  // under the boss, inactive at start
    Engine::AudioClip* howlSound = nullptr;      // played with each howl
    float mouthOpenTime = 0.5f;
    Skills::SkillBase* skillInPhase12 = nullptr;
    Skills::SkillBase* skillInPhase3 = nullptr;
    Phase0 phase0;
    Phase1 phase1;
    Phase2 phase2;
    Phase3 phase3;
    Phase4 phase4;

    bool InPhase3() const { return _inPhase3; }
    // The phase the next frame runs.
    BossPhase& ChoosePhase();

    bool CheckData(std::string& phase, std::string& problem) const override;
    void Awake() override;
    void Update() override;

private:
    void Howl();
    // Opens the mouth for mouthOpenTime, then shoots; a second call drops the first one's shot.
    void ShootAfterMouthOpens();

    bool _inPhase3 = false;
    Engine::RoutineHandle _shootRoutine;
};

}  // namespace BossAI
