#pragma once
// The menus' living backdrop (its sliding layers and the running hero): all of it stands still while the
// player option 减少动态 is on, and moves again as soon as it is off.
#include "Engine/Core/Behaviour.h"

namespace UI {

class MenuBackdrop : public Engine::Behaviour {
    RR_TYPE(MenuBackdrop)
public:
    void Start() override;
    // Brings every backdrop in the world up to the option now (the options dialog calls it when the
    // player changes it).
    static void ApplySetting();

    bool Still() const { return _still; }

private:
    void Apply(bool still);
    bool _still = false;
};

}  // namespace UI
