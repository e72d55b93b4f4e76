#pragma once
// The swipe hint of touch play, shown by the guide for three seconds.
#include "Scripts/Utils/SingleBehaviour.h"

namespace UI {

class SwipeGuider : public Utils::SingleBehaviour<SwipeGuider> {
    RR_TYPE(SwipeGuider)
public:
    void OnEnable() override;
    void Hide();
};

}  // namespace UI
