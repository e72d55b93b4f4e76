#pragma once
// The one-line message at the bottom of the screen (a refused key, the guide's hints, a boss's words).
#include <string>

#include "Engine/UI/Text.h"
#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class Animator;
}

namespace UI {

class Subtitle : public Utils::SingleBehaviour<Subtitle> {
    RR_TYPE(Subtitle)
public:
    Engine::Ref<Engine::UIText> text;

    // Shows `message` on the scene's subtitle line, restarting its showing animation, and hides it after
    // `duration` scaled seconds. A second Show does not cancel the first one's hiding.
    static void Show(const std::string& message, float duration);

    void Awake() override;
    // Plays the hiding animation; without an animator the line goes at once.
    void Hide();
    // The end of the hiding animation.
    void Event_Hide();

private:
    Engine::Ref<Engine::Animator> _animator;
    static constexpr const char* HideParameter = "Hide";
};

}  // namespace UI
