#pragma once
// Controls: buttons, pointer events, sliders, check boxes, scroll views and one-line input fields.
// They receive presses through the interface system (see UISystem.h) and tint their target graphic
// for their normal, pressed and disabled looks.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Core/Object.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphics.h"

namespace Engine {

class UIText;

class UIControl : public UIComponent, public PointerPressHandler {
public:
    static const TypeInfo& StaticType();
    static void BindType(TypeBuilder<UIControl>& t);

    // A control that is not interactable takes no action and shows its disabled colour; its graphic
    // still swallows presses.
    bool interactable = true;
    // The graphic that shows the control's state; none takes the object's own graphic.
    Ref<UIGraphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    void SetInteractable(bool on) { interactable = on; }
    bool IsPressed() const { return _pressed; }

    void Awake() override;
    void OnDisable() override { _pressed = false; }
    void PreLayout(const UIEmitContext&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

protected:
    UIControl() = default;
    bool _pressed = false;
};

class Button final : public UIControl {
    RR_TYPE(Button)
public:
    Button() = default;

    Event<> onClick;
    // True: the click happens when the pointer goes down (dialog buttons); false: on release over
    // the button, so a press can still turn into a drag of a scroll view.
    bool actOnPress = true;

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
};

// Pointer down, up and click of its object as events for data and code.
class PointerEvents final : public UIComponent, public PointerPressHandler {
    RR_TYPE(PointerEvents)
public:
    PointerEvents() = default;

    Event<> onPointerDown;
    Event<> onPointerUp;
    Event<> onClick;

    void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerClick(const PointerEventData&) override { onClick.Invoke(); }
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public UIControl, public PointerDragHandler {
    RR_TYPE(Slider)
public:
    Slider() = default;

    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Stretched from the start to the value.
    Ref<RectTransform> fillRect;
    // Placed at the value; its parent's rectangle is the track the pointer moves on.
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float Value() const { return value; }
    // Clamps (and rounds with wholeNumbers); the event fires when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void PreLayout(const UIEmitContext&) override;
    void OnPointerDown(const PointerEventData&) override;
    bool UsesDragThreshold() const override { return false; }
    void OnDrag(const PointerEventData&) override;

private:
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();
    float Clamped(float v) const;
};

// A check box.
class Toggle final : public UIControl {
    RR_TYPE(Toggle)
public:
    Toggle() = default;

    bool isOn = false;
    // Shown while on.
    Ref<GameObject> checkmark;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void OnPointerClick(const PointerEventData&) override;
};

// Shows a part of its content (a child's rectangle) and scrolls it by wheel and drag; clips it.
class ScrollView final : public UIComponent, public PointerDragHandler, public ScrollHandler {
    RR_TYPE(ScrollView)
public:
    ScrollView() = default;

    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    // Canvas units per wheel notch.
    float scrollSensitivity = 60;
    bool inertia = true;
    // Fraction of the speed kept after one second of coasting.
    float decelerationRate = 0.135f;

    // 0 shows the bottom (left) end of the content, 1 the top (right) end.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);
    void SetContent(RectTransform* c) { content = c; }
    Vec2 Velocity() const { return _velocity; }

    bool ClipsChildren() const override { return true; }
    void PreLayout(const UIEmitContext&) override;
    void OnBeginDrag(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;
    void OnEndDrag(const PointerEventData&) override;
    void OnScroll(const PointerEventData&) override;

private:
    // How far the content may move: offsets of anchoredPosition from its resting place.
    bool Range(Vec2& lo, Vec2& hi, Vec2& at) const;
    void MoveBy(Vec2 canvasDelta);
    Vec2 _velocity{};
    bool _dragging = false;
    float _scale = 1;
};

// One line of text typed by the player.
class InputField final : public UIControl, public FocusHandler {
    RR_TYPE(InputField)
public:
    InputField() = default;

    std::string text;
    // Largest number of characters (code points); 0: no limit.
    int characterLimit = 0;
    // Characters that can never be typed (each code point of the text).
    std::string refusedCharacters;
    // The label that shows the text; its rich text is turned off.
    Ref<UIText> textComponent;
    // Shown while the text is empty.
    Ref<GameObject> placeholder;
    Color caretColor{0.95f, 0.91f, 0.84f, 1};
    float caretWidth = 2;
    Event<std::string> onValueChanged;
    // Focus lost, Return or Escape.
    Event<std::string> onEndEdit;
    Event<std::string> onSubmit;

    // A per-character filter: returns the character to insert, or 0 to refuse it. Filters run in the
    // order they were added, each on the result of the one before.
    using Validator = std::function<char32_t(const std::string& text, int pos, char32_t ch)>;
    int AddValidator(Validator v);
    void RemoveValidator(int id);

    const std::string& Text() const { return text; }
    // Sets the text (cut to the limit by code point); the change event fires when it differs.
    void SetText(std::string_view t);
    void SetTextWithoutNotify(std::string_view t);
    bool IsFocused() const { return _focused; }
    // Caret position in code points.
    size_t CaretIndex() const { return _caret; }
    const std::string& Composition() const { return _composition; }
    // Gives the field the keyboard focus (through the interface system).
    void Focus();

    void Awake() override;
    void OnDisable() override;
    bool ClipsChildren() const override { return true; }
    void PreLayout(const UIEmitContext&) override;
    void EmitOverlay(UIEmitContext& ctx) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnFocus() override;
    void OnBlur() override;
    void OnTextInput(std::string_view utf8) override;
    void OnComposition(std::string_view utf8) override;
    void OnKey(UIKey key) override;
    Rect TextInputRect() const override;

private:
    bool Accept(char32_t& ch, size_t pos) const;
    void Changed();
    void EndEdit();
    void ShowText();

    std::vector<std::pair<int, Validator>> _validators;
    int _nextValidator = 0;
    bool _focused = false;
    size_t _caret = 0;
    std::string _composition;
    float _blink = 0;
};

}  // namespace Engine
