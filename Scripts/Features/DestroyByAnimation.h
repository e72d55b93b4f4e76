#pragma once
// Ends its object from an animation event (Event_Destroy), so an effect lasts exactly as long as its clip.
#include "Engine/Core/Behaviour.h"

namespace Features {

class DestroyByAnimation : public Engine::Behaviour {
    RR_TYPE(DestroyByAnimation)
public:
    void Event_Destroy();
};

}  // namespace Features
