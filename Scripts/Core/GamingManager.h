#pragma once
// Runs one stage from the load of the "Gaming" scene until the scene is left: builds the stage from
// UsingStage, creates the hero, counts down an optional time limit, decides each frame whether the stage
// is won or lost, shows the outcome after its delay and, on a win, stores the result in the profile.
//
// Order: the level and the hero are built in Awake, before any other component of the scene has had its
// first frame. Objects of a scene wake in file order as they join the world, so in the scene the
// interface (panels, bars) comes before the manager, which reaches them on creation, and the follow
// camera after it, since the camera reads the hero on its own creation.
#include <limits>
#include <string>

#include "Engine/Core/Math.h"
#include "Scripts/Stage/StageStatus.h"
#include "Scripts/Utils/SingleBehaviour.h"

namespace Stage {
class StageAsset;
}
namespace Entities {
class Creature;
}

namespace Core {

enum class DefeatReason : int { None = 0, Death = 1, Fall = 2, TimeOut = 3 };

class GamingManager : public Utils::SingleBehaviour<GamingManager> {
    RR_TYPE(GamingManager)
public:
    // The default hero template; a stage's limitedCharacter replaces it.
    Engine::Ref<Engine::GameObject> character;

    // The stage to play. Survives scene loads, so reloading "Gaming" replays it.
    static Stage::StageAsset* UsingStage() { return _usingStage; }
    static void SetUsingStage(Stage::StageAsset* stage) {
        _usingStage = stage;
        _stageLoadError.clear();
    }
    // For stage authors (--from X): the hero starts at that x, on the ground below it, instead of at the
    // stage's spawn point. NaN for the spawn point.
    static void SetStartX(float x) { _startX = x; }
    static float StartX() { return _startX; }
    // True from the manager's first frame until it is destroyed.
    static bool IsGaming() { return _isGaming; }
    static void SetIsGaming(bool on) { _isGaming = on; }
    // Why the chosen stage could not be read (the record is missing or bad); the scene then shows this
    // instead of a stage. Cleared by choosing a stage.
    static void SetStageLoadError(std::string message) { _stageLoadError = std::move(message); }

    // The running countdown in seconds; -1 for none. The count-down trigger starts one by writing it.
    float RemainingTime() const { return _remainingTime; }
    void SetRemainingTime(float t) { _remainingTime = t; }
    // Bosses alive: each adds 1 on its first frame and takes it back at its death.
    int RemainingBossCount() const { return _remainingBossCount; }
    void SetRemainingBossCount(int n) { _remainingBossCount = n; }
    // A boss joins the count. It has appeared from then on, even if it dies before this manager's next
    // frame would have seen the count above 0.
    void AddBoss() {
        ++_remainingBossCount;
        _anyBossAppeared = true;
    }
    bool IsWin() const { return _isWin; }
    // The run is in assist mode (slower): the setting when the stage started, or what the replay
    // being played was recorded with.
    bool IsAssist() const { return _assist; }
    bool IsDefeat() const { return _isDefeat; }

    void OnClick_Pause();
    void Action_FreezeCamera();
    void Action_OnWin();
    void Action_OnDefeat();
    // Stops the attack balls of the stage: hides the spawner and halts every ball.
    static void OnKillAllBoss();

    bool CheckIsWin();
    // Which rule ends the stage in defeat now, or None.
    DefeatReason CheckIsDefeat() const;
    // The surface of the lowest land of the stage (minus infinity without lands), found once.
    float LowestGround() const;
    // The result this run earns, combined with the result stored before the run.
    Stage::StageStatus GetStageStatus() const;
    // The result this run earns on its own.
    Stage::StageStatus RunStatus() const;
    void Save();

    // The hero this manager created (the stage's ZombieCharacter), or none.
    Entities::Creature* Hero() const;
    DefeatReason LastDefeatReason() const { return _defeatReason; }
    // True once the outcome panel has been shown (after the win or defeat delay), or the stage failed
    // to load.
    bool RunEnded() const { return _runEnded; }
    // The message of a stage that could not be built; empty when it loaded.
    const std::string& LoadError() const { return _loadError; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Copies the stage's map and background into the scene and hands its music to the audio manager.
    // False with a message when the stage cannot be played.
    bool LoadLevel(std::string& error);
    bool LoadCharacter(std::string& error);
    static Engine::Vec2 StartPlaceAt(float x, float fallbackY);
    void FailLoad(const std::string& message);
    Engine::Behaviour* FollowCamera() const;
    // Assist mode for this run; noted into a recording, taken from a replay.
    static bool ChooseAssist();

    static inline Stage::StageAsset* _usingStage = nullptr;
    static inline bool _isGaming = false;
    static inline std::string _stageLoadError;
    static inline float _startX = std::numeric_limits<float>::quiet_NaN();

    Engine::Ref<Entities::Creature> _hero;
    bool _anyBossAppeared = false;
    bool _hasSaveStageStatus = false;
    Stage::StageStatus _saveStageStatus = Stage::StageStatus::CompletedOnly;
    float _remainingTime = -1;
    float _lowestGround = std::numeric_limits<float>::quiet_NaN();
    int _remainingBossCount = 0;
    bool _isWin = false;
    bool _isDefeat = false;
    DefeatReason _defeatReason = DefeatReason::None;
    bool _runEnded = false;
    bool _assist = false;
    std::string _loadError;
};

}  // namespace Core
