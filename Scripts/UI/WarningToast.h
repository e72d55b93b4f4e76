#pragma once
// The warning sign flashed before a danger; the warning trigger activates it and its animation ends by
// hiding it.
#include "Scripts/Utils/SingleBehaviour.h"

namespace UI {

class WarningToast : public Utils::SingleBehaviour<WarningToast> {
    RR_TYPE(WarningToast)
public:
    // Seconds the toast stays when its object carries no animation to hide it.
    float showTime = 2;

    void OnEnable() override;
    void Event_Hide();
};

}  // namespace UI
