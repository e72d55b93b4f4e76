#pragma once
// Opens the way on once the boss of a boss stage has died: after `delay` seconds the rope stretches to
// 25 units past the hero and the land moves to the rope's new end; the music changes at the death.
// Acts once; a boss that is switched off does not count, whatever its health.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class AudioClip;
}
namespace Entities {
class Boss;
class Land;
class Rope;
}  // namespace Entities

namespace Features {

class ChangeMapAfterKillBoss : public Engine::Behaviour {
    RR_TYPE(ChangeMapAfterKillBoss)
public:
    static constexpr float RopeReachPastHero = 25;

    Engine::Ref<Entities::Boss> boss;
    Engine::Ref<Entities::Rope> rope;
    Engine::Ref<Entities::Land> land;
    float delay = 5;
    Engine::AudioClip* bgm = nullptr;

    void Update() override;
    void ChangeMap();

private:
    bool _mapChanged = false;
};

}  // namespace Features
