#include "Scripts/Core/GamingManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Core/GhostRunner.h"
#include "Scripts/Entities/AttackBall.h"
#include "Scripts/Entities/AttackBallSpawner.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Entities/EndPoint.h"
#include "Scripts/Entities/FloatingBoard.h"
#include "Scripts/Entities/FollowCamera.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/UI/DefeatPanel.h"
#include "Scripts/UI/PausePanel.h"
#include "Scripts/UI/StageErrorPanel.h"
#include "Scripts/UI/StageProgressBar.h"
#include "Scripts/UI/TimingBox.h"
#include "Scripts/UI/WinPanel.h"

namespace Core {

RR_REGISTER(GamingManager, Engine::Behaviour) {
    RR_FIELD(character);
    RR_METHOD(OnClick_Pause);
    RR_METHOD(Action_FreezeCamera);
    RR_METHOD(Action_OnWin);
    RR_METHOD(Action_OnDefeat);
}

using Stage::StageStatus;
using Stage::StageStatusExtensions;

namespace {

// The defeat screen follows the moment of defeat after this long.
constexpr float DefeatDelay = 2.f;
// The hero is lost once it falls this far below the camera.
constexpr float FallDistance = -10.f;
// In a flight with no land to focus on (a bounce gate's, say) the camera follows the hero down, so a
// missed landing never falls below it: the hero is also lost this far under the stage's lowest ground.
constexpr float BelowGroundDistance = 40.f;

void SetActive(Engine::Component* c, bool on) {
    if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}

}  // namespace

Engine::Behaviour* GamingManager::FollowCamera() const {
    return Entities::FollowCamera::Instance();
}

Entities::Creature* GamingManager::Hero() const {
    return _hero.Get();
}

// The key of the assist mode in recordings.
constexpr const char* AssistKey = "assist";

bool GamingManager::ChooseAssist() {
    Engine::InputSystem* input = Engine::InputSystem::Current();
    // A replay runs as it was recorded, whatever this machine's setting says; one recorded before
    // assist mode existed ran at full speed.
    std::string value;
    if (input && input->IsReplaying()) return input->ReplayedValue(AssistKey, value) && value == "1";
    const bool on = Player::GameSettings::AssistMode();
    if (input) input->NoteValue(AssistKey, on ? "1" : "0");
    return on;
}

void GamingManager::Awake() {
    // Every timer, motion and time limit of the stage runs on the scaled clock, so one factor slows all.
    _assist = ChooseAssist();
    gameObject()->world()->clock().speed = _assist ? Player::GameSettings::AssistSpeed : 1.f;
    std::string error;
    if (!LoadLevel(error) || !LoadCharacter(error)) FailLoad(error);
}

bool GamingManager::LoadLevel(std::string& error) {
    Stage::StageAsset* stage = _usingStage;
    if (!stage) {
        if (!_stageLoadError.empty()) {
            error = _stageLoadError;
            return false;
        }
        error = "Gaming: no stage chosen (start a stage from the chapter scene or with --stage ID|NAME)";
        return false;
    }
    // Checked before anything is copied, so a bad stage leaves an empty scene, not half a stage.
    if (!stage->LoadContent(error) || !stage->Validate(error)) return false;
    Engine::World* w = gameObject()->world();
    if (Engine::GameObject* map = stage->map.Get()) w->Instantiate(*map);
    if (Engine::GameObject* theme = stage->theme.Get()) w->Instantiate(*theme);
    if (stage->bgm)
        if (AudioManager* audio = AudioManager::Instance()) audio->SetBGM(stage->bgm);
    if (stage->isBossStage) SetActive(UI::StageProgressBar::Instance(), false);
    return true;
}

Engine::Vec2 GamingManager::StartPlaceAt(float x, float fallbackY) {
    // The highest land under x: the ground the hero would run on there.
    Engine::RaycastHit2D hits[16];
    const int n = Engine::Physics2D::Linecast({x, 1000.f}, {x, -1000.f},
                                              Engine::ContactFilter2D::WithoutTriggers(), hits, 16);
    for (int i = 0; i < n; ++i)
        // Floating boards are lands too, but not ground to start on.
        if (hits[i].collider->GetComponent<Entities::Land>() &&
            !hits[i].collider->GetComponent<Entities::FloatingBoard>())
            return {x, hits[i].point.y};
    Engine::Log::Warning("--from " + std::to_string(x) + ": no land below; the hero starts in the air");
    return {x, fallbackY};
}

bool GamingManager::LoadCharacter(std::string& error) {
    Stage::StageAsset* stage = _usingStage;
    Engine::GameObject* tpl = stage->limitedCharacter ? stage->limitedCharacter.Get() : character.Get();
    if (!tpl) {
        error = stage->SourceFile() +
                ": no hero to create (neither the stage's \"limitedCharacter\" nor the "
                "gaming manager's \"character\" is set)";
        return false;
    }
    Engine::Vec2 at = stage->characterSpawnPosition;
    if (!std::isnan(_startX)) at = StartPlaceAt(_startX, at.y);
    Engine::GameObject* hero = gameObject()->world()->Instantiate(*tpl, Engine::Vec3(at.x, at.y, 0), 0);
    _hero = hero->GetComponent<Entities::Creature>();
    if (!_hero) {
        error = "hero template \"" + tpl->Name() + "\" has no Creature component";
        return false;
    }
    return true;
}

void GamingManager::FailLoad(const std::string& message) {
    _loadError = message;
    _runEnded = true;
    Engine::Log::Error(message);
    if (UI::StageErrorPanel* panel = UI::StageErrorPanel::Instance()) panel->Show(message);
}

void GamingManager::Start() {
    _isGaming = true;
    if (!_usingStage) return;
    if (Player::PlayerSave* player = Player::PlayerManager::CurrentPlayer();
        player && player->StageCompleted(_usingStage->id)) {
        _hasSaveStageStatus = true;
        _saveStageStatus = player->GetStageStatus(_usingStage->id);
    }
}

void GamingManager::OnDestroy() {
    _isGaming = false;
    // The menus run at full speed.
    if (Engine::World* w = gameObject()->world()) w->clock().speed = 1.f;
}

void GamingManager::Update() {
    if (!_loadError.empty()) return;
    if (_remainingTime > 0) {
        _remainingTime -= Engine::Time::DeltaTime();
        if (_remainingTime < 0) _remainingTime = 0;
    }
    SetActive(UI::TimingBox::Instance(), _remainingTime > 0);
    if (_remainingBossCount > 0) _anyBossAppeared = true;

    if (!_isWin && !_isDefeat && CheckIsWin()) {
        if (!_usingStage->isBossStage) {
            // The hero runs on out of the picture; the camera keeps settling on the ground it lands on.
            if (Entities::FollowCamera* cam = Entities::FollowCamera::Instance()) cam->StopFollowing();
        } else if (_usingStage->freezeCameraAfterKillBoss) {
            Invoke<&GamingManager::Action_FreezeCamera>(_usingStage->cameraFreezeDelay);
        }
        Invoke<&GamingManager::Action_OnWin>(_usingStage->endGameTime);
        _remainingTime = -1;
        _isWin = true;
    }
    if (!_isDefeat && !_isWin) {
        if (std::isnan(_lowestGround)) _lowestGround = LowestGround();
        if (DefeatReason reason = CheckIsDefeat(); reason != DefeatReason::None) {
            if (Engine::Behaviour* cam = FollowCamera()) cam->SetEnabled(false);
            Invoke<&GamingManager::Action_OnDefeat>(DefeatDelay);
            _remainingTime = -1;
            _isDefeat = true;
            _defeatReason = reason;
        }
    }
}

float GamingManager::LowestGround() const {
    std::vector<Entities::Land*> lands;
    gameObject()->world()->FindObjectsOfType(lands);
    float lowest = -std::numeric_limits<float>::infinity();
    for (const Entities::Land* land : lands) {
        const float y = std::min(land->LeftY(), land->RightY());
        lowest = std::isinf(lowest) ? y : std::min(lowest, y);
    }
    return lowest;
}

bool GamingManager::CheckIsWin() {
    if (_usingStage->isBossStage) {
        if (_anyBossAppeared && _remainingBossCount == 0) {
            OnKillAllBoss();
            return true;
        }
        return false;
    }
    Entities::EndPoint* end = Entities::EndPoint::Instance();
    Entities::Creature* hero = _hero.Get();
    if (!end || !hero) return false;
    const float e = end->transform().Position().x;
    const float h = hero->transform().Position().x;
    // An end point left of the origin is reached by running left past it.
    return e > 0 ? h >= e : h <= e;
}

DefeatReason GamingManager::CheckIsDefeat() const {
    Entities::Creature* hero = _hero.Get();
    // A hero removed from the scene cannot go on either.
    if (!hero || !(hero->Health() > 0)) return DefeatReason::Death;
    if (Engine::Behaviour* cam = FollowCamera(); cam && cam->enabled()) {
        const float y = hero->transform().Position().y;
        if (y - cam->transform().Position().y < FallDistance || y < _lowestGround - BelowGroundDistance)
            return DefeatReason::Fall;
    }
    if (_remainingTime == 0) return DefeatReason::TimeOut;
    return DefeatReason::None;
}

void GamingManager::OnClick_Pause() {
    SetActive(UI::PausePanel::Instance(), true);
    Engine::Time::SetTimeScale(0);
}

void GamingManager::Action_FreezeCamera() {
    if (Engine::Behaviour* cam = FollowCamera()) cam->SetEnabled(false);
}

void GamingManager::Action_OnWin() {
    if (AudioManager* audio = AudioManager::Instance())
        if (Engine::AudioSource* s = audio->bgmSource.Get()) s->Pause();
    SetActive(UI::WinPanel::Instance(), true);
    Engine::Time::SetTimeScale(0);
    Save();
    // The ghost is kept in its own file, after the save and whatever became of it.
    if (GhostRunner* ghosts = GhostRunner::Instance()) {
        const GamingRecorder* rec = GamingRecorder::Instance();
        ghosts->KeepIfBest(RunStatus(), rec ? rec->EscapedTime() : 0.f);
    }
    _runEnded = true;
}

void GamingManager::Action_OnDefeat() {
    if (AudioManager* audio = AudioManager::Instance())
        if (Engine::AudioSource* s = audio->bgmSource.Get()) s->Pause();
    SetActive(UI::DefeatPanel::Instance(), true);
    Engine::Time::SetTimeScale(0);
    _runEnded = true;
}

void GamingManager::OnKillAllBoss() {
    SetActive(Entities::AttackBallSpawner::Instance(), false);
    Engine::World* w = Engine::World::Current();
    if (!w) return;
    std::vector<Entities::AttackBall*> balls;
    w->FindObjectsOfType(balls);
    for (Entities::AttackBall* ball : balls)
        if (auto* body = ball->GetComponent<Engine::Rigidbody2D>()) body->SetVelocity({0, 0});
}

StageStatus GamingManager::GetStageStatus() const {
    // A replay never loses a fact an earlier win earned.
    return _hasSaveStageStatus ? StageStatusExtensions::Combine(RunStatus(), _saveStageStatus) : RunStatus();
}

StageStatus GamingManager::RunStatus() const {
    StageStatus s = StageStatus::CompletedOnly;
    const GamingRecorder* rec = GamingRecorder::Instance();
    const auto& goals = _usingStage ? _usingStage->goals : std::vector<Stage::StageGoal>{};
    const bool first = goals.empty() || (rec && rec->GoalReached(goals[0]));
    if (first) s = StageStatusExtensions::Combine(s, StageStatus::ReachedFirstGoal);
    const bool second = goals.size() < 2 || (rec && rec->GoalReached(goals[1]));
    if (second) s = StageStatusExtensions::Combine(s, StageStatus::ReachedSecondGoal);
    if (rec && rec->InjureTimes() == 0) s = StageStatusExtensions::Combine(s, StageStatus::NoDamage);
    return s;
}

void GamingManager::Save() {
    Player::PlayerSave* player = Player::PlayerManager::CurrentPlayer();
    if (!player || !_usingStage) return;
    player->SetStageStatus(_usingStage->id, GetStageStatus());
    // The count stops at the top of its range; a wrapped, negative one would read as damage.
    if (const GamingRecorder* rec = GamingRecorder::Instance())
        player->coinCount =
            std::max(0, Engine::Mathf::SaturatingAdd(player->coinCount, rec->CoinCollectCount()));
    Player::PlayerManager::SaveCurrentPlayer();
}

}  // namespace Core
