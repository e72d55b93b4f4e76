#pragma once
// A touch button that acts the moment it is pressed, not on release (the hero's abilities must answer at
// once). It shows the press by darkening and shrinking its graphic; a locked button shows its lock mask
// and does nothing.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Math.h"
#include "Engine/UI/UIBase.h"

namespace Engine {
class UIGraphic;
}

namespace UI {

class InstantButton : public Engine::Behaviour, public Engine::PointerPressHandler {
    RR_TYPE(InstantButton)
public:
    Engine::Event<> onClick;  // run on press
    Engine::Ref<Engine::UIGraphic> targetGraphic;
    Engine::Ref<Engine::GameObject> lockMask;  // shown over a locked button; may be unset
    bool scaleOnPress = true;

    bool Locked() const;
    void SetLocked(bool locked);

    void Start() override;
    // A button hidden while held (a lock) comes back unpressed.
    void OnDisable() override;
    void OnPointerDown(const Engine::PointerEventData&) override;
    void OnPointerUp(const Engine::PointerEventData&) override;

private:
    Engine::Vec3 _initialScale{1, 1, 1};
    bool _hasInitialScale = false;
};

}  // namespace UI
