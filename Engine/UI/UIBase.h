#pragma once
// Shared pieces of the interface module: rectangles, pointer event data, the handler interfaces a
// component implements to receive pointer, drag, wheel and text events, and the base of the
// interface's own components.
#include <cstdint>
#include <string_view>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

namespace Engine {

class CanvasDrawList;
class Material;
class UISystem;
struct UINode;

// Axis-aligned rectangle; min inclusive, max exclusive for hit tests.
struct Rect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    constexpr float Width() const { return xMax - xMin; }
    constexpr float Height() const { return yMax - yMin; }
    constexpr Vec2 Min() const { return {xMin, yMin}; }
    constexpr Vec2 Max() const { return {xMax, yMax}; }
    constexpr Vec2 Size() const { return {xMax - xMin, yMax - yMin}; }
    constexpr Vec2 Center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= xMin && p.x < xMax && p.y >= yMin && p.y < yMax; }
    constexpr bool Overlaps(const Rect& o) const {
        return xMin < o.xMax && o.xMin < xMax && yMin < o.yMax && o.yMin < yMax;
    }
    constexpr Rect Intersect(const Rect& o) const {
        Rect r{xMin > o.xMin ? xMin : o.xMin, yMin > o.yMin ? yMin : o.yMin, xMax < o.xMax ? xMax : o.xMax,
               yMax < o.yMax ? yMax : o.yMax};
        if (r.xMax < r.xMin) r.xMax = r.xMin;
        if (r.yMax < r.yMin) r.yMax = r.yMin;
        return r;
    }
};

// Keys the interface itself understands (text editing). The input module maps its key codes to these.
enum class UIKey { Backspace, Delete, Left, Right, Home, End, Return, Escape, Tab };

// One pointer event as handlers see it. Positions are screen pixels, origin bottom left.
struct PointerEventData {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;        // since the previous pointer event
    Vec2 scrollDelta;  // wheel notches, y up
    bool dragging = false;
    bool eligibleForClick = true;
};

// Receives presses on its object (or on a child whose graphic was hit and which has no handler itself).
class PointerPressHandler {
public:
    virtual ~PointerPressHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Down and up over the same object, without a drag taking the press away.
    virtual void OnPointerClick(const PointerEventData&) {}
};

class PointerDragHandler {
public:
    virtual ~PointerDragHandler() = default;
    // False: the drag starts with the press (sliders); true: after the pointer moved a few pixels.
    virtual bool UsesDragThreshold() const { return true; }
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEventData&) = 0;
};

// Takes the keyboard focus when pressed (input fields).
class FocusHandler {
public:
    virtual ~FocusHandler() = default;
    virtual void OnFocus() {}
    virtual void OnBlur() {}
    virtual void OnTextInput(std::string_view utf8) { (void)utf8; }
    virtual void OnComposition(std::string_view utf8) { (void)utf8; }
    virtual void OnKey(UIKey) {}
    // Where the input method's candidate window should go, screen pixels.
    virtual Rect TextInputRect() const { return {}; }
};

// What a component sees of the frame's layout while it draws.
struct UIEmitContext {
    CanvasDrawList* list = nullptr;  // null while only laying out
    const UINode* node = nullptr;
    float canvasScale = 1;               // screen pixels per canvas unit
    float realDeltaTime = 0;             // for blinking and easing; runs while the game is paused
    const Material* material = nullptr;  // the shader the quads being emitted are drawn with; none: plain
};

// Base of the interface's components. The interface system calls these while it walks the tree of
// each canvas, parents before children.
class UIComponent : public Component {
public:
    static const TypeInfo& StaticType();
    static void BindType(TypeBuilder<UIComponent>& t);

    // Before this object's children are laid out: controls move their parts (slider fill, scroll content).
    virtual void PreLayout(const UIEmitContext&) {}
    // Draw this object's own picture, under its children.
    virtual void Emit(UIEmitContext&) {}
    // Draw over the children (an input field's caret).
    virtual void EmitOverlay(UIEmitContext&) {}
    // True: this object's graphic takes part in hit tests.
    virtual bool IsRaycastTarget() const { return false; }
    // True: children are clipped to this object's rectangle.
    virtual bool ClipsChildren() const { return false; }

protected:
    UIComponent() = default;
};

}  // namespace Engine
