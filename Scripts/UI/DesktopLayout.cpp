/*
 * Outside mobile platforms, overwrites five layout values of the object's rectangle with the
 * component's own, once, in Awake.
 */
#include "Scripts/UI/DesktopLayout.h"

#include "Engine/Core/Register.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/Canvas.h"

namespace UI {

RR_REGISTER(DesktopLayout, Engine::Behaviour) {
    RR_REQUIRES(Engine::RectTransform);
    RR_FIELD(anchorMin);
    RR_FIELD(anchorMax);
    RR_FIELD(pivot);
    RR_FIELD(anchoredPosition);
    RR_FIELD(sizeDelta);
}

void DesktopLayout::Awake() {
    if (Engine::Input::IsMobilePlatform()) return;
    // Used without a null test: it relies on RR_REQUIRES above naming RectTransform.
    auto* rect = gameObject()->GetComponent<Engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = anchoredPosition;
    rect->sizeDelta = sizeDelta;
}

}  // namespace UI
