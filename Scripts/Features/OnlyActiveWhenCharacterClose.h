#pragma once
// Keeps a piece of the stage switched off until the hero is near: on creation it hands the watching to an
// executor on a scene object of its own (an inactive object runs nothing), which switches the piece on
// exactly while the hero is strictly inside the box `min`..`max` around where the piece stood.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Features {

class OnlyActiveWhenCharacterClose : public Engine::Behaviour {
    RR_TYPE(OnlyActiveWhenCharacterClose)
public:
    Engine::Vec2 min{-20, -20};  // 最小(相对自身)边界
    Engine::Vec2 max{20, 20};    // 最大(相对自身)边界

    // The watcher, made at run time; outlives its target and then does nothing.
    class ActiveExecutor : public Engine::Behaviour {
        RR_TYPE(ActiveExecutor)
    public:
        Engine::Vec2 min, max;  // world coordinates
        Engine::Ref<Engine::GameObject> target;

        void Update() override;
    };

    void Awake() override;
};

}  // namespace Features
