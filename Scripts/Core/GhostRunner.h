#pragma once
// The ghost of the best run: records this run of the stage, step by step, and on a win keeps it as the
// profile's ghost of the stage when it is better than the one kept (GhostRun). When the stage starts
// with a ghost kept (and the setting Ghosts on), a translucent hero runs that run beside the player,
// from the same start and step for step with the game clock.
//
// The ghost is a picture only: no body, no collider, nothing the camera, the pickups, the triggers or
// the outcome ever look at. Samples are taken, and the ghost moved, right after each physics step, where
// the run trace takes its lines.
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Scripts/Core/GhostRun.h"
#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class GameObject;
class Sprite;
class SpriteRenderer;
}  // namespace Engine

namespace Core {

class GhostRunner : public Utils::SingleBehaviour<GhostRunner> {
    RR_TYPE(GhostRunner)
public:
    // How the ghost is drawn over the hero's own colours.
    Engine::Color tint{0.75f, 0.9f, 1.f, 0.5f};

    // The stage's ghost file of the current profile; empty when there is none to keep (no profile, a
    // stage not read from a record).
    static std::string GhostFile();
    // Called by the gaming manager at a win: keeps this run when it beats the kept one.
    void KeepIfBest(Stage::StageStatus status, float time);

    // The ghost's object while it runs; null when no ghost is shown.
    Engine::GameObject* Ghost() const;
    // Steps shown so far, and the run kept from before this one (valid when Ghost() is set).
    size_t ShownSteps() const { return _shown; }
    const GhostRun& Kept() const { return _kept; }
    bool HasKept() const { return _hasKept; }

    void Start() override;

private:
    Engine::Routine Follow();
    void Sample();
    void ShowStep();
    void ShowGhost();
    uint16_t SpriteIndex(const Engine::Sprite* sprite);

    std::string _file;
    GhostRun _kept;  // the best run so far, from the file
    bool _hasKept = false;
    GhostRun _run;  // this run, as it goes
    std::vector<const Engine::Sprite*> _runSprites;
    bool _recording = false;
    Engine::Ref<Engine::GameObject> _hero, _heroBody;
    Engine::Ref<Engine::SpriteRenderer> _heroPicture;

    Engine::Ref<Engine::GameObject> _ghost;
    Engine::Ref<Engine::GameObject> _ghostBody;
    Engine::Ref<Engine::SpriteRenderer> _ghostPicture;
    std::vector<Engine::Sprite*> _keptSprites;
    size_t _shown = 0;
};

}  // namespace Core
