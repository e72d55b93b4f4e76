#pragma once
// Shown instead of the stage when its data cannot be played (a missing template, a map without an end
// point): the message, and a button back to the main scene.
#include <string>

#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class UIText;
}

namespace UI {

class StageErrorPanel : public Utils::SingleBehaviour<StageErrorPanel> {
    RR_TYPE(StageErrorPanel)
public:
    Engine::Ref<Engine::UIText> text;

    // Activates the panel with the message and stops the game behind it.
    void Show(const std::string& message);
    void OnClick_Main();
};

}  // namespace UI
