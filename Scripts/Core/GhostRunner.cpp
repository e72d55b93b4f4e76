/*
 * Records the hero's movement during a run and replays an earlier recorded run next to it. Start
 * finds the hero and its "Body" picture, reads the kept run if there is one, and starts the Follow
 * routine, which after each physics step first samples the hero and then moves the ghost. _run
 * grows while _kept is played back, and the two do not touch each other. KeepIfBest compares them
 * at a win and writes _run to the file that Start chose.
 */
#include "Scripts/Core/GhostRunner.h"

#include "Engine/UI/Localization.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Files.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Stage/StageAsset.h"

namespace Core {

RR_REGISTER(GhostRunner, Engine::Behaviour) {
    RR_FIELD(tint);
}

namespace {

// Samples kept without growing: five minutes of steps.
constexpr size_t ReservedSteps = 50 * 300;

// The stage's record name ("Stages/Meadow"), however the stage was chosen; empty for a stage made in
// code.
std::string StageRecordName() {
    const Stage::StageAsset* stage = GamingManager::UsingStage();
    if (!stage) return {};
    // The cast looks up Name() in Engine::Object, so a member of the same name in StageAsset
    // cannot hide it.
    const std::string& loadedAs = static_cast<const Engine::Object*>(stage)->Name();
    if (!Engine::AssetDatabase::IsValidName(loadedAs)) return {};
    return loadedAs;
}

}  // namespace

// An empty result means that nothing can be kept; Start then records nothing and KeepIfBest writes
// nothing.
std::string GhostRunner::GhostFile() {
    const Player::PlayerSave* player = Player::PlayerManager::CurrentPlayer();
    const std::string stage = StageRecordName();
    if (!player || stage.empty()) return {};
    return Player::PlayerManager::GhostFileOf(player->name, stage);
}

Engine::GameObject* GhostRunner::Ghost() const {
    return _ghost.Get();
}

void GhostRunner::Start() {
    const GamingManager* gm = GamingManager::Instance();
    Entities::Creature* hero = gm ? gm->Hero() : nullptr;
    _file = GhostFile();
    // Each early return in Start leaves _recording false and Follow unstarted, so the component
    // stays idle for this run.
    if (!hero || !gm->LoadError().empty() || _file.empty()) return;
    _hero = hero->gameObject();
    if (Engine::Transform* body = hero->transform().Find("Body")) {
        _heroBody = body->gameObject();
        _heroPicture = body->gameObject()->GetComponent<Engine::SpriteRenderer>();
    }
    // Both are needed: the body gives the picture's place, the renderer gives its sprite and flip.
    if (!_heroBody || !_heroPicture) return;

    std::string text, why;
    // None of the three results stops the recording; a missing or unusable file just leaves
    // _hasKept false, and then any run passes the comparison in KeepIfBest.
    switch (Engine::Files::ReadFile(_file, text, &why)) {
        case Engine::Files::ReadResult::Missing:
            break;
        case Engine::Files::ReadResult::Unreadable:
            Engine::Log::Warning(_file + ": the ghost cannot be read (" + why +
                                 "); the next win replaces it");
            break;
        case Engine::Files::ReadResult::Ok:
            if (_kept.FromText(text, _file, StageRecordName(), why))
                _hasKept = true;
            else
                Engine::Log::Warning("ghost ignored: " + why + "; the next win replaces it");
            break;
    }

    _run.stage = StageRecordName();
    // Room for 15000 samples up front, so the vector does not reallocate in the middle of an
    // ordinary run.
    _run.samples.reserve(ReservedSteps);
    _run.sprites.reserve(64);
    _runSprites.reserve(64);
    _recording = true;
    if (_hasKept && Player::GameSettings::Ghosts()) ShowGhost();
    // Follow is started even when no ghost is shown, because it also does the recording; ShowStep
    // returns at once while _ghost is unset.
    StartRoutine(Follow());
}

void GhostRunner::ShowGhost() {
    // Filled in the order of _kept.sprites, so that the sprite number of a sample indexes this
    // list directly.
    _keptSprites.clear();
    for (const std::string& name : _kept.sprites) {
        std::string error;
        Engine::Sprite* s = Engine::AssetDatabase::Load<Engine::Sprite>(name, error);
        if (!s) {
            // A hero drawn differently since: no ghost rather than a wrong one.
            Engine::Log::Warning(_file + ": ghost not shown: " + error);
            // Leaving before any object is created keeps _ghost unset; this run is still recorded.
            return;
        }
        _keptSprites.push_back(s);
    }
    Engine::World* w = gameObject()->world();
    Engine::GameObject* ghost = w->CreateObject("Ghost");
    // Body is a child of Ghost just as the hero's is of the hero, so the recorded local positions,
    // angles and scales can be applied unchanged.
    Engine::GameObject* body = w->CreateObject("Body", &ghost->transform());
    auto* picture = body->AddComponent<Engine::SpriteRenderer>();
    picture->color = tint;
    picture->sortingLayerName = _heroPicture->sortingLayerName;
    // A hero at sorting order 10 puts its ghost at 9 in the same layer.
    picture->sortingOrder = _heroPicture->sortingOrder - 1;  // behind the hero where they meet
    picture->SetVisible(false);                              // until its first step
    _ghost = ghost;
    _ghostBody = body;
    _ghostPicture = picture;
}

Engine::Routine GhostRunner::Follow() {
    for (;;) {
        co_await Engine::Wait::FixedStep();
        // One sample taken and one shown per step keep both runs in step: the sample from the kept
        // run's hundredth step appears after this run's hundredth step.
        Sample();
        ShowStep();
    }
}

// _runSprites and _run.sprites grow together, pointer and name at the same index. The pointers are
// for quick comparison during the run; the names are what the file stores.
uint16_t GhostRunner::SpriteIndex(const Engine::Sprite* sprite) {
    for (size_t i = 0; i < _runSprites.size(); ++i)
        if (_runSprites[i] == sprite) return static_cast<uint16_t>(i);
    _runSprites.push_back(sprite);
    _run.sprites.push_back(sprite->Name());
    return static_cast<uint16_t>(_runSprites.size() - 1);
}

void GhostRunner::Sample() {
    const GamingManager* gm = GamingManager::Instance();
    if (!_recording || !gm || gm->RunEnded()) return;
    Engine::GameObject* heroObject = _hero.Get();
    Engine::GameObject* bodyObject = _heroBody.Get();
    Engine::SpriteRenderer* picture = _heroPicture.Get();
    // The two size limits are those FromText enforces on reading. The sprite count is tested
    // before SpriteIndex can add one, so it stays within 4096. A missing picture matters just
    // before the first sprite is known, when there is no earlier one to repeat.
    if (!heroObject || !bodyObject || !picture || _run.samples.size() >= GhostRun::MaxSteps ||
        (!picture->sprite && _runSprites.empty()) || _runSprites.size() >= GhostRun::MaxSprites) {
        // Nothing to keep of a run that cannot be drawn again.
        _recording = false;
        return;
    }
    const Engine::Transform* hero = &heroObject->transform();
    const Engine::Transform* body = &bodyObject->transform();
    GhostSample g;
    const Engine::Vec3 p = hero->LocalPosition(), s = hero->LocalScale();
    const Engine::Vec3 bp = body->LocalPosition(), bs = body->LocalScale();
    g.x = p.x;
    g.y = p.y;
    g.angle = hero->LocalEulerAngles().z;
    g.scaleX = s.x;
    g.scaleY = s.y;
    g.bodyX = bp.x;
    g.bodyY = bp.y;
    g.bodyAngle = body->LocalEulerAngles().z;
    g.bodyScaleX = bs.x;
    g.bodyScaleY = bs.y;
    // A step without a picture draws the last one again.
    g.sprite = picture->sprite ? SpriteIndex(picture->sprite) : _run.samples.back().sprite;
    g.flipX = picture->flipX;
    _run.samples.push_back(g);
}

void GhostRunner::ShowStep() {
    Engine::GameObject* bodyObject = _ghostBody.Get();
    Engine::SpriteRenderer* picture = _ghostPicture.Get();
    Engine::GameObject* ghost = _ghost.Get();
    if (!ghost || !bodyObject || !picture) return;
    Engine::Transform* body = &bodyObject->transform();
    // With 624 samples, the 625th call finds _shown at 624 and hides the ghost.
    if (_shown >= _kept.samples.size()) {
        // The kept run is over: its ghost leaves.
        ghost->SetActive(false);
        return;
    }
    const GhostSample& g = _kept.samples[_shown++];
    Engine::Transform& root = ghost->transform();
    root.SetLocalPosition({g.x, g.y, 0});
    root.SetLocalEulerAngles({0, 0, g.angle});
    root.SetLocalScale({g.scaleX, g.scaleY, 1});
    body->SetLocalPosition({g.bodyX, g.bodyY, 0});
    body->SetLocalEulerAngles({0, 0, g.bodyAngle});
    body->SetLocalScale({g.bodyScaleX, g.bodyScaleY, 1});
    // The number needs no check here: FromText refused any that is not below the sprite count, and
    // ShowGhost loaded every sprite before setting _ghost.
    picture->sprite = _keptSprites[g.sprite];
    picture->flipX = g.flipX;
    // Made visible after the first placement, so the ghost does not flash at the origin.
    picture->SetVisible(true);
}

void GhostRunner::KeepIfBest(Stage::StageStatus status, float time) {
    if (!_recording && _run.samples.empty()) return;
    _recording = false;
    if (_file.empty() || _run.samples.empty()) return;
    if (_hasKept && !GhostRun::IsBetter(status, time, _kept.status, _kept.time)) return;
    // Status and time must be set before ToText, which writes them into the head of the file.
    _run.status = status;
    _run.time = time;
    std::string error;
    if (!Engine::Files::WriteAllTextAtomic(_file, _run.ToText(), &error)) {
        // A failed save is reported to the player, not just logged, and has no effect on the win
        // itself.
        Player::PlayerManager::Report(Engine::Localization::Format("最佳成绩的幽灵未能保存（{0}）", {error}));
        return;
    }
    Engine::Log::Info("best run kept as the ghost in " + _file);
}

}  // namespace Core
