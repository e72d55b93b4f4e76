/*
 * Turns pointer, key and text input into control values, and shows those values through other
 * objects. Handlers change a control's state, update its visuals and then invoke its event; the
 * WithoutNotify setters stop before the event. PreLayout brings tints, slider anchors, scrolling
 * and the caret's visibility in the field up to date before the frame is laid out. Pointer
 * positions arrive in screen pixels and are taken into an object's units through the inverse of
 * the transform from UILayout::Resolve. An input field counts its caret in code points and
 * converts to byte offsets only when it edits or splits the UTF-8 text.
 */
#include "Engine/UI/Controls.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Render/CanvasDrawList.h"
#include "Engine/UI/Draw.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TextLayout.h"
#include "Engine/UI/UISystem.h"

namespace Engine {

RR_REGISTER_IMPL(UIControl, &UIComponent::StaticType, TypeCategory::Component) {
    RR_FIELD(interactable);
    RR_FIELD(targetGraphic);
    RR_FIELD(normalColor);
    RR_FIELD(pressedColor);
    RR_FIELD(disabledColor);
}

RR_REGISTER(Button, Engine::UIControl) {
    RR_FIELD(onClick);
    RR_FIELD(actOnPress);
}

RR_REGISTER(PointerEvents, Engine::UIComponent) {
    RR_FIELD(onPointerDown);
    RR_FIELD(onPointerUp);
    RR_FIELD(onClick);
}

RR_ENUM_NAMES(SliderDirection,
              {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});

RR_REGISTER(Slider, Engine::UIControl) {
    RR_FIELD(value);
    RR_FIELD(minValue);
    RR_FIELD(maxValue);
    RR_FIELD(wholeNumbers);
    RR_FIELD(direction);
    RR_FIELD(fillRect);
    RR_FIELD(handleRect);
    RR_FIELD(onValueChanged);
}

RR_REGISTER(Toggle, Engine::UIControl) {
    // The checkmark follows a value from data, a copy or an animation.
    RR_PROPERTY("isOn", isOn, SetIsOnWithoutNotify);
    RR_FIELD(checkmark);
    RR_FIELD(onValueChanged);
}

RR_REGISTER(ScrollView, Engine::UIComponent) {
    RR_FIELD(content);
    RR_FIELD(horizontal);
    RR_FIELD(vertical);
    RR_FIELD(scrollSensitivity);
    RR_FIELD(inertia);
    RR_FIELD(decelerationRate);
}

RR_REGISTER(InputField, Engine::UIControl) {
    RR_FIELD(text);
    RR_FIELD(characterLimit);
    RR_FIELD(refusedCharacters);
    RR_FIELD(textComponent);
    RR_FIELD(placeholder);
    RR_FIELD(caretColor);
    RR_FIELD(caretWidth);
    RR_FIELD(onValueChanged);
    RR_FIELD(onEndEdit);
    RR_FIELD(onSubmit);
}

// ---------------- UIControl ----------------

void UIControl::Awake() {
    // A graphic set in the data wins; otherwise the object's own graphic is tinted, if it has one.
    if (!targetGraphic) targetGraphic = GetComponent<UIGraphic>();
}

void UIControl::PreLayout(const UIEmitContext&) {
    // Disabled comes before pressed, so a control turned off while held shows the disabled color
    // at once.
    if (UIGraphic* g = targetGraphic.Get())
        g->SetTint(!IsInteractable() ? disabledColor : _pressed ? pressedColor : normalColor);
}

void UIControl::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) _pressed = true;
}

void UIControl::OnPointerUp(const PointerEventData&) {
    // There is no interactable check here: a control disabled during a press must still be let go,
    // or it would look pressed once enabled again.
    _pressed = false;
}

// ---------------- Button ----------------

void Button::OnPointerDown(const PointerEventData& e) {
    UIControl::OnPointerDown(e);
    // actOnPress picks one of the two handlers, so a press followed by its click invokes onClick
    // once, not twice.
    if (actOnPress && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!actOnPress && IsInteractable()) onClick.Invoke();
}

// ---------------- Slider ----------------

float Slider::Clamped(float v) const {
    // minValue may be the larger bound, which makes the slider run backwards; the clamp needs them
    // in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    float nv = Clamped(v);
    // Compared after clamping, so dragging past the end of the track does not repeat the event.
    // The value and visuals are set before the event, so a handler sees the new state.
    if (nv == value) return;
    value = nv;
    UpdateVisuals();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamped(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // Equal bounds would divide by zero. Swapped bounds work: from 10 to 0, a value of 7.5 gives
    // -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t));
}

void Slider::Awake() {
    UIControl::Awake();
    // A value from data is brought into range without an event.
    value = Clamped(value);
    UpdateVisuals();
}

void Slider::PreLayout(const UIEmitContext& ctx) {
    UIControl::PreLayout(ctx);
    // Repeated each frame so that a value, bound or direction written straight to its field shows
    // too.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float t = NormalizedValue();
    // Returns a reference to the coordinate along the slider, so the anchors on the other axis
    // keep what the layout gave them.
    auto axis = [&](Vec2& v) -> float& { return vertical ? v.y : v.x; };
    if (RectTransform* f = fillRect.Get()) {
        // At t = 0.3 a forward fill spans 0 to 0.3 of its parent; a reversed one spans 0.7 to 1,
        // with the handle at 0.7.
        axis(f->anchorMin) = reverse ? 1 - t : 0;
        axis(f->anchorMax) = reverse ? 1 : t;
    }
    if (RectTransform* h = handleRect.Get()) {
        axis(h->anchorMin) = reverse ? 1 - t : t;
        axis(h->anchorMax) = reverse ? 1 - t : t;
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    // The anchors set in UpdateVisuals are fractions of the parent's rectangle, so the pointer is
    // measured against that same parent: the handle's first, then the fill's, else the slider
    // itself.
    const GameObject* track = gameObject();
    if (RectTransform* h = handleRect.Get(); h && h->transform().Parent())
        track = h->transform().Parent()->gameObject();
    else if (RectTransform* f = fillRect.Get(); f && f->transform().Parent())
        track = f->transform().Parent()->gameObject();
    Affine2 m;
    Rect r;
    float scale;
    if (!UILayout::Resolve(*track, Render::ScreenSize(), m, r, scale)) return;
    Vec2 local = m.Inverse().Apply(screen);
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // On a track from -100 to 100, a local x of 50 gives 0.75, or 0.25 when reversed. A track
    // without size counts as 0.
    float t = vertical ? (r.Height() > 0 ? (local.y - r.yMin) / r.Height() : 0)
                       : (r.Width() > 0 ? (local.x - r.xMin) / r.Width() : 0);
    t = Mathf::Clamp01(t);
    SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    UIControl::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

// ---------------- Toggle ----------------

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    if (GameObject* c = checkmark.Get(); c && c->activeSelf() != on) c->SetActive(on);
}

void Toggle::SetIsOn(bool on) {
    // An unchanged state sends no event.
    if (isOn == on) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn);
}

void Toggle::Awake() {
    UIControl::Awake();
    // Brings the checkmark in line with the stored state without an event.
    SetIsOnWithoutNotify(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

// ---------------- ScrollView ----------------

namespace {
// The content's and the view's rectangles, both in the view's units.
bool ScrollGeometry(const ScrollView& view, const RectTransform& content, Rect& viewRect, Rect& contentRect) {
    Affine2 vm, cm;
    Rect vr, cr;
    float s;
    Vec2 screen = Render::ScreenSize();
    if (!UILayout::Resolve(*view.gameObject(), screen, vm, vr, s)) return false;
    if (!UILayout::Resolve(*content.gameObject(), screen, cm, cr, s)) return false;
    // Goes from the content's units to the screen and back into the view's, so the two rectangles
    // can be compared directly.
    Affine2 toView = vm.Inverse() * cm;
    Vec2 a = toView.Apply(cr.Min()), b = toView.Apply(cr.Max());
    viewRect = vr;
    // A negative scale can swap the corners, hence the sorting.
    contentRect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return true;
}
}  // namespace

bool ScrollView::Range(Vec2& lo, Vec2& hi, Vec2& at) const {
    RectTransform* c = content.Get();
    Rect v, r;
    if (!c || !ScrollGeometry(*this, *c, v, r)) return false;
    // Moves of the content that keep the view covered; a content smaller than the view rests at its
    // top (left) edge.
    if (r.Height() <= v.Height())
        lo.y = hi.y = v.yMax - r.yMax;
    else {
        // lo and hi limit the next move, not the position. With y upwards, a view from 0 to 100
        // and a content from -200 to 100 allow moves from 0 to 200: up to the content's end, but
        // not down past its top.
        lo.y = v.yMax - r.yMax;
        hi.y = v.yMin - r.yMin;
    }
    if (r.Width() <= v.Width())
        lo.x = hi.x = v.xMin - r.xMin;
    else {
        lo.x = v.xMax - r.xMax;
        hi.x = v.xMin - r.xMin;
    }
    at = {r.xMin - v.xMin, r.yMax - v.yMax};
    return true;
}

void ScrollView::MoveBy(Vec2 d) {
    RectTransform* c = content.Get();
    Vec2 lo, hi, at;
    if (!c || !Range(lo, hi, at)) return;
    // An axis that is turned off still clamps a move of 0, so a content outside its range is
    // pulled back on that axis too.
    Vec2 step{horizontal ? Mathf::Clamp(d.x, lo.x, hi.x) : Mathf::Clamp(0, lo.x, hi.x),
              vertical ? Mathf::Clamp(d.y, lo.y, hi.y) : Mathf::Clamp(0, lo.y, hi.y)};
    // Hitting a limit, or moving along an axis that is off, ends the coasting there.
    if (step.x != d.x) _velocity.x = 0;
    if (step.y != d.y) _velocity.y = 0;
    // Tiny steps are dropped, so rounding errors do not make a resting content creep.
    if (std::fabs(step.x) > 1e-4f || std::fabs(step.y) > 1e-4f) c->anchoredPosition += step;
}

float ScrollView::VerticalNormalizedPosition() const {
    Vec2 lo, hi, at;
    // 1 is the top and 0 the bottom. Without anything to scroll the content counts as being at the
    // top.
    if (!Range(lo, hi, at) || hi.y - lo.y <= 0) return 1;
    // lo.y is the move to the top; -lo.y is how far the content's top is above the view's.
    float scrollable = hi.y - lo.y;
    // A view 100 high over a content 300 high can scroll by 200. With the content's top 50 above
    // the view's, the result is 1 - 50 / 200 = 0.75.
    return Mathf::Clamp01(1 - (-lo.y) / scrollable);
}

void ScrollView::SetVerticalNormalizedPosition(float t) {
    Vec2 lo, hi, at;
    if (!Range(lo, hi, at)) return;
    float scrollable = hi.y - lo.y;
    float want = (1 - Mathf::Clamp01(t)) * scrollable;  // content top above the view top
    bool v = vertical;
    // MoveBy ignores the requested move on an axis that is off, so the axis is switched on for
    // this one call; scrolling from code works even where the user can't scroll.
    vertical = true;
    // The move is the difference between the wanted and the current offset: with 50 hidden above
    // and 100 wanted, the content goes up by 50.
    MoveBy({0, want - (-lo.y)});
    vertical = v;
}

float ScrollView::HorizontalNormalizedPosition() const {
    Vec2 lo, hi, at;
    if (!Range(lo, hi, at) || hi.x - lo.x <= 0) return 0;
    // hi.x is how much of the content is hidden to the left: 50 of 200 gives 0.25. Here 0 is the
    // left end.
    return Mathf::Clamp01(hi.x / (hi.x - lo.x));
}

void ScrollView::SetHorizontalNormalizedPosition(float t) {
    Vec2 lo, hi, at;
    if (!Range(lo, hi, at)) return;
    float scrollable = hi.x - lo.x;
    float want = Mathf::Clamp01(t) * scrollable;  // content left before the view left
    bool h = horizontal;
    horizontal = true;
    // Showing more of the right side means moving the content left, hence the minus sign.
    MoveBy({-(want - hi.x), 0});
    horizontal = h;
}

void ScrollView::PreLayout(const UIEmitContext& ctx) {
    // Kept for OnDrag, which has to turn screen pixels into canvas units.
    _scale = ctx.canvasScale > 0 ? ctx.canvasScale : 1;
    float dt = ctx.realDeltaTime;
    if (dt <= 0) {  // a layout for hit tests only: no time passes
        if (!_dragging) MoveBy({});
        return;
    }
    // Below one unit per second on both axes the coasting counts as finished, and the branch below
    // clears the rest.
    if (!_dragging && inertia && (std::fabs(_velocity.x) > 1 || std::fabs(_velocity.y) > 1)) {
        // The rate is the share of speed left after one second. Raising it to dt makes the
        // slowdown independent of the frame rate: a rate of 0.25 leaves half after 0.5 s, in one
        // step or in many.
        _velocity *= std::pow(Mathf::Clamp(decelerationRate, 0.f, 1.f), dt);
        MoveBy(_velocity * dt);
    } else if (!_dragging) {
        _velocity = {};
        MoveBy({});  // keeps a content that changed size inside its range
    }
}

void ScrollView::OnBeginDrag(const PointerEventData&) {
    _dragging = true;
    // Grabbing a coasting content stops it.
    _velocity = {};
}

void ScrollView::OnDrag(const PointerEventData& e) {
    // A pointer move of 12 pixels at scale 2 is 6 units. Repeated every frame, it brings the
    // averaged speed below to 6 * 60 = 360 units per second.
    Vec2 d = e.delta / _scale;
    MoveBy(d);
    // Speed for coasting after the release, from the last moves (per frame time of 1/60 s).
    _velocity = _velocity * 0.5f + d * (0.5f * 60.f);
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    _dragging = false;
    if (!inertia) _velocity = {};
}

void ScrollView::OnScroll(const PointerEventData& e) {
    float s = scrollSensitivity;
    // A view that scrolls only sideways also takes the vertical wheel, by joining both wheel axes
    // into one horizontal move.
    if (vertical)
        MoveBy({horizontal ? e.scrollDelta.x * s : 0, -e.scrollDelta.y * s});
    else if (horizontal)
        MoveBy({(e.scrollDelta.x - e.scrollDelta.y) * s, 0});
}

// ---------------- InputField ----------------

int InputField::AddValidator(Validator v) {
    // The counter only goes up, so the id of a removed validator is not handed out again.
    _validators.push_back({++_nextValidator, std::move(v)});
    return _nextValidator;
}

void InputField::RemoveValidator(int id) {
    std::erase_if(_validators, [id](auto& e) { return e.first == id; });
}

void InputField::Awake() {
    UIControl::Awake();
    if (UIText* t = textComponent.Get()) {
        // Markup would hide typed characters, and the caret's index would no longer match the
        // text.
        t->richText = false;
        t->localize = false;  // what the player typed is shown as typed
    }
    // Applies characterLimit to the text from data and shows it, without an event.
    SetTextWithoutNotify(text);
}

void InputField::OnDisable() {
    UIControl::OnDisable();
    // Focused() no longer names a field being disabled: without letting go here, the system would keep
    // it and a later Focus() of the same field would find nothing to change (no caret, no text input).
    if (UISystem* ui = UISystem::Current()) ui->Unfocus(this);
    // Still needed when there is no current system to take the focus away. The check keeps
    // onEndEdit from firing twice if the blur has already happened.
    if (_focused) OnBlur();
}

void InputField::SetTextWithoutNotify(std::string_view t) {
    // The argument may point into text itself, as it does from Awake, so it is copied before text
    // is replaced.
    std::string cut(t);
    // The limit counts code points, not bytes: with a limit of 2, "aéb" is cut after its third
    // byte, keeping "aé".
    if (characterLimit > 0) cut.resize(TextRules::ByteOffset(cut, static_cast<size_t>(characterLimit)));
    text = std::move(cut);
    // A shorter text must not leave the caret past its end.
    _caret = std::min(_caret, TextRules::CodePointCount(text));
    ShowText();
}

void InputField::SetText(std::string_view t) {
    std::string before = text;
    SetTextWithoutNotify(t);
    // Compared after the cut, so characters lost to the limit alone cause no event.
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::Focus() {
    if (UISystem* ui = UISystem::Current()) ui->SetFocus(this);
}

void InputField::ShowText() {
    if (GameObject* p = placeholder.Get()) {
        bool show = text.empty() && _composition.empty();
        if (p->activeSelf() != show) p->SetActive(show);
    }
    UIText* t = textComponent.Get();
    if (!t) return;
    if (_composition.empty()) {
        if (t->text != text) t->text = text;
        return;
    }
    // The unfinished composition is put in at the caret for display only: "abcd" with the caret at
    // 2 and "x" being composed shows "abxcd", while text stays "abcd".
    size_t at = TextRules::ByteOffset(text, _caret);
    std::string shown;
    shown.reserve(text.size() + _composition.size());
    shown.append(text, 0, at).append(_composition).append(text, at);
    t->text = std::move(shown);
}

// ch is passed by reference because validators may replace it. Each one gets the result of the one
// before, and 0 refuses the character.
bool InputField::Accept(char32_t& ch, size_t pos) const {
    if (ch < 0x20 || ch == 0x7F) return false;
    if (characterLimit > 0 && TextRules::CodePointCount(text) >= static_cast<size_t>(characterLimit))
        return false;
    // Decode moves i forward itself, which is why the loop has no step.
    for (size_t i = 0; i < refusedCharacters.size();)
        if (TextRules::Decode(refusedCharacters, i) == ch) return false;
    for (const auto& [id, v] : _validators) {
        if (!v) continue;
        ch = v(text, static_cast<int>(pos), ch);
        if (ch == 0) return false;
    }
    return true;
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!IsInteractable()) return;
    bool changed = false;
    // Characters are judged one by one against the text as it grows. With a limit of 3, typing
    // "cde" after "ab" adds just the "c".
    for (size_t i = 0; i < utf8.size();) {
        char32_t ch = TextRules::Decode(utf8, i);
        if (!Accept(ch, _caret)) continue;
        std::string bytes;
        TextRules::Append(bytes, ch);
        text.insert(TextRules::ByteOffset(text, _caret), bytes);
        ++_caret;
        changed = true;
    }
    // The arriving text takes the place of whatever was being composed.
    _composition.clear();
    _blink = 0;
    ShowText();
    // One event covers the whole input, sent once text, caret and display agree.
    if (changed) onValueChanged.Invoke(text);
}

void InputField::OnComposition(std::string_view utf8) {
    _composition.assign(utf8.data(), utf8.size());
    ShowText();
}

void InputField::OnKey(UIKey key) {
    if (!IsInteractable()) return;
    size_t count = TextRules::CodePointCount(text);
    _blink = 0;
    switch (key) {
        case UIKey::Backspace:
        case UIKey::Delete: {
            // Backspace at the start has nothing to remove; it takes count as its position so that
            // the next check returns.
            size_t at = key == UIKey::Backspace ? (_caret > 0 ? _caret - 1 : count) : _caret;
            if (at >= count) return;
            // One code point may be several bytes, so both ends are looked up.
            size_t b0 = TextRules::ByteOffset(text, at), b1 = TextRules::ByteOffset(text, at + 1);
            text.erase(b0, b1 - b0);
            _caret = at;
            ShowText();
            onValueChanged.Invoke(text);
            return;
        }
        case UIKey::Left:
            if (_caret > 0) --_caret;
            return;
        case UIKey::Right:
            if (_caret < count) ++_caret;
            return;
        case UIKey::Home:
            _caret = 0;
            return;
        case UIKey::End:
            _caret = count;
            return;
        case UIKey::Return:
            // The submit handler runs before EndEdit gives up the focus.
            onSubmit.Invoke(text);
            EndEdit();
            return;
        case UIKey::Escape:
        case UIKey::Tab:
            EndEdit();
            return;
    }
}

void InputField::EndEdit() {
    UISystem* ui = UISystem::Current();
    // When the system holds this field as focused, the focus is released there so both sides
    // agree; otherwise the field ends its own edit.
    if (ui && ui->Focused() == this)
        ui->SetFocus(nullptr);
    else if (_focused)
        OnBlur();
}

void InputField::OnFocus() {
    _focused = true;
    // Editing starts with the caret behind the last character.
    _caret = TextRules::CodePointCount(text);
    _blink = 0;
}

void InputField::OnBlur() {
    if (!_focused) return;
    // Cleared before the event, so a handler that disables the field or ends the edit again does
    // not cause a second onEndEdit. An unfinished composition is dropped, not added to the text.
    _focused = false;
    _composition.clear();
    ShowText();
    onEndEdit.Invoke(text);
}

void InputField::OnPointerDown(const PointerEventData& e) {
    UIControl::OnPointerDown(e);
    UIText* t = textComponent.Get();
    // A press moves the caret only if the field already has the focus when this runs.
    if (!_focused || !t || !IsInteractable()) return;
    Affine2 m;
    Rect r;
    float s;
    if (!UILayout::Resolve(*t->gameObject(), Render::ScreenSize(), m, r, s)) return;
    t->UpdateLayout();
    // The shown text can be longer than text while something is being composed, so the index is
    // limited to the real length.
    _caret = std::min(t->IndexAt(m.Inverse().Apply(e.position)), TextRules::CodePointCount(text));
}

void InputField::PreLayout(const UIEmitContext& ctx) {
    UIControl::PreLayout(ctx);
    _blink += ctx.realDeltaTime;
    UIText* t = textComponent.Get();
    if (!t) return;
    // Keep the caret in view: slide the text sideways when it runs past the field's edge.
    Affine2 m;
    Rect r;
    float s;
    if (!UILayout::Resolve(*t->gameObject(), Render::ScreenSize(), m, r, s)) return;
    t->UpdateLayout();
    float scroll = t->ScrollOffset();
    // Takes the current scroll out, leaving the caret's place in the unscrolled text, after the
    // composition.
    float caretX = t->CaretPosition(_caret + TextRules::CodePointCount(_composition)).x - scroll;
    // Text that fits, or a field without focus, goes back to its start. Otherwise the text moves
    // just far enough: in a field from -50 to 50, a caret at 80 needs a scroll of -30.
    if (!_focused || t->TextSize().x <= r.Width())
        scroll = 0;
    else if (caretX + scroll > r.xMax)
        scroll = r.xMax - caretX;
    else if (caretX + scroll < r.xMin)
        scroll = r.xMin - caretX;
    t->SetScrollOffset(scroll);
}

void InputField::EmitOverlay(UIEmitContext& ctx) {
    UIText* t = textComponent.Get();
    if (!ctx.list || !_focused || !t || !t->IsActiveAndEnabled()) return;
    // The caret shows in the first half of each second. Typing and focusing reset _blink to 0, so
    // it is visible right after them.
    if (std::fmod(_blink, 1.0f) >= 0.5f) return;
    UISystem* ui = UISystem::Current();
    const UINode* node = ui ? ui->FindNode(t->gameObject()) : nullptr;
    if (!node) return;
    float h = 0;
    Vec2 p = t->CaretPosition(_caret + TextRules::CodePointCount(_composition), &h);
    // The caret position is in the text's units, so the quad is drawn through a copy of the
    // context that points at the text's node; the caller's context keeps its own.
    UIEmitContext c = ctx;
    c.node = node;
    // At least one screen pixel wide: at a canvas scale of 0.5 that is 2 units. The inner maximum
    // avoids a division by zero.
    float w = std::max(caretWidth, 1.f / std::max(ctx.canvasScale, 1e-3f));
    UIDraw::Quad(c, Rect{p.x, p.y, p.x + w, p.y + h}, UIDraw::White(), caretColor);
}

Rect InputField::TextInputRect() const {
    if (const RectTransform* rt = GetComponent<RectTransform>()) return rt->ScreenRect();
    return {};
}

}  // namespace Engine
