#pragma once
#include <string>

#include "Engine/Core/Behaviour.h"

namespace VisualEffects {

// Sets the sorting layer and order of the renderer on its object on the first frame.
class RendererSorter : public Engine::Behaviour {
    RR_TYPE(RendererSorter)
public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    void Start() override;
};

}  // namespace VisualEffects
