#pragma once
// Shown by the gaming manager after a win, with the music paused, time stopped and the result saved:
// the goal texts, a lit brain per reached goal and the gold trophy for a run without injury.
#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class Animator;
class UIText;
}  // namespace Engine

namespace UI {

class WinPanel : public Utils::SingleBehaviour<WinPanel> {
    RR_TYPE(WinPanel)
public:
    Engine::Ref<Engine::Animator> goal1Brain;  // enabled, it plays the brain's lighting
    Engine::Ref<Engine::Animator> goal2Brain;
    Engine::Ref<Engine::UIText> goal1Text;
    Engine::Ref<Engine::UIText> goal2Text;
    Engine::Ref<Engine::GameObject> goldTrophy;

    // True when the stage has no such goal, else whether the recorder reached it.
    static bool Goal1Reached();
    static bool Goal2Reached();

    void OnClick_Continue();
    void Start() override;
};

}  // namespace UI
