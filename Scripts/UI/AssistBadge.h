#pragma once
// A sign that the run is in assist mode (on the head-up display and the win panel): its object shows
// only while the stage runs slower, so a time set in assist mode is never taken for a full-speed one.
#include "Engine/Core/Behaviour.h"

namespace UI {

class AssistBadge : public Engine::Behaviour {
    RR_TYPE(AssistBadge)
public:
    void Start() override;
};

}  // namespace UI
