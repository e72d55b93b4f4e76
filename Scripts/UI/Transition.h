#pragma once
// The caption screen between parts of a stage ("第一章", a place's name): it stops the game while it
// shows, for its duration and one second more of real time, then hides itself through its animation.
#include <string>

#include "Engine/Core/Routine.h"
#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class Animator;
class UIImage;
class UIText;
}  // namespace Engine

namespace UI {

class Transition : public Utils::SingleBehaviour<Transition> {
    RR_TYPE(Transition)
public:
    Engine::Ref<Engine::UIText> text;
    Engine::Ref<Engine::UIImage> blackMask;

    void Show(const std::string& message, float duration, bool useBlackMask);
    void Event_Hide();

    void Awake() override;

private:
    Engine::Routine Hide(float duration);
    Engine::Ref<Engine::Animator> _animator;
    int _idHide = 0;
};

}  // namespace UI
