#pragma once
// Shown with time stopped when the hero obtains its weapon; continuing sends the hero running again with
// the camera back at its usual framing.
#include "Scripts/Utils/SingleBehaviour.h"

namespace UI {

class WeaponPanel : public Utils::SingleBehaviour<WeaponPanel> {
    RR_TYPE(WeaponPanel)
public:
    void OnClick_Continue();
    static void ContinueGame();
    static void ResetCamera();
};

}  // namespace UI
