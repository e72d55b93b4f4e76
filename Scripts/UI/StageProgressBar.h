#pragma once
// How far the hero has come: its x over the end point's x. Hidden in boss stages.
#include <limits>

#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class UIImage;
class RectTransform;
}  // namespace Engine

namespace UI {

class StageProgressBar : public Utils::SingleBehaviour<StageProgressBar> {
    RR_TYPE(StageProgressBar)
public:
    Engine::Ref<Engine::UIImage> progress;
    Engine::Ref<Engine::RectTransform> head;  // the marker at the end of the fill

    void Start() override;
    void Update() override;

private:
    float _endX = std::numeric_limits<float>::max();
};

}  // namespace UI
