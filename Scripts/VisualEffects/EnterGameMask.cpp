/*
 * Awake sets up the two things Open relies on, an object that outlives the scene change and the
 * looked-up animation, before it starts the routine.
 */
#include "Scripts/VisualEffects/EnterGameMask.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Core/GamingManager.h"

namespace VisualEffects {

RR_REGISTER(EnterGameMask, Engine::Behaviour) {}

void EnterGameMask::Awake() {
    Engine::World* world = gameObject()->world();
    world->DontDestroyOnLoad(gameObject());
    _animation = GetComponent<Engine::Animation>();
    StartRoutine(Open());
}

Engine::Routine EnterGameMask::Open() {
    // A stage already running opens the mask at once.
    if (!Core::GamingManager::IsGaming())
        co_await Engine::Wait::Until([] { return Core::GamingManager::IsGaming(); });
    if (_animation) _animation->SetEnabled(true);
    // The delay counts from here, so a long wait for the stage takes nothing off the clip.
    gameObject()->world()->Destroy(gameObject(), OpenTime);
}

}  // namespace VisualEffects
