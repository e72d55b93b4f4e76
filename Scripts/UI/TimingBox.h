#pragma once
// The time limit on the head-up display. The gaming manager keeps it active exactly while a countdown
// runs; it shows the remaining time as "seconds:tenths", red from 10 s down.
#include <string>

#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class UIText;
}

namespace UI {

class TimingBox : public Utils::SingleBehaviour<TimingBox> {
    RR_TYPE(TimingBox)
public:
    Engine::Ref<Engine::UIText> text;

    // 12.34 gives "12:3", 9.99 gives "9:9".
    static std::string GetTimeText(float time);
    // Anchors the box at the top centre of its parent (the count-down trigger moves it there).
    void MoveToCenter();

    void Update() override;

private:
    int _shownTenths = -1;
};

}  // namespace UI
