#pragma once
// The root of an interface tree (Canvas), the rectangle of every interface object (RectTransform) and
// the laid-out form of one object for a frame (UINode).
//
// Layout: a canvas covers the screen in canvas units (the screen divided by the canvas scale). Each
// child's rectangle comes from its parent's: the anchors pick a sub-rectangle of the parent (fractions),
// sizeDelta is added to that size, and anchoredPosition places the pivot relative to the anchors'
// point under the pivot. The object's own Transform adds its local scale and z rotation about the
// pivot; its local position is not used by the interface. An object without a RectTransform fills
// its parent.
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/UI/UIBase.h"

namespace Engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public UIComponent {
    RR_TYPE(Canvas)
public:
    Canvas() = default;
    ~Canvas() override;

    // The size the layout was made for; the canvas scales it to the screen.
    Vec2 referenceResolution{1920, 1080};
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // 0 matches the width, 1 the height; between blends the two (geometrically).
    float matchWidthOrHeight = 1;
    // Constant pixel size: screen pixels per canvas unit.
    float scaleFactor = 1;
    // Canvases with a higher order are drawn later (on top) and hit first.
    int sortOrder = 0;

    float ScaleFor(Vec2 screenSize) const;
    // The canvas's own rectangle in canvas units, from (0, 0).
    Rect RectFor(Vec2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;
    // Every enabled canvas, in the order they were enabled.
    static const std::vector<Canvas*>& Enabled();
};

class RectTransform final : public Component {
    RR_TYPE(RectTransform)
public:
    RectTransform() = default;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    struct Placement {
        Rect rect;           // in the object's own units, around its pivot
        Vec2 pivotInParent;  // where the pivot lies in the parent's units
    };
    // The layout rule, on its own.
    static Placement Place(const Rect& parentRect, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                           Vec2 anchoredPosition, Vec2 sizeDelta);

    // Worked out now from the parents up to the canvas (so it is right after any change this frame).
    // An object outside any canvas gets its sizeDelta around its pivot.
    Rect GetRect() const;
    float Width() const { return GetRect().Width(); }
    float Height() const { return GetRect().Height(); }
    // Bounds on the screen in pixels (origin bottom left).
    Rect ScreenRect() const;
};

// Clips everything below this object to its rectangle (drawing and hit tests).
class RectMask final : public UIComponent {
    RR_TYPE(RectMask)
public:
    RectMask() = default;
    bool ClipsChildren() const override { return true; }
};

// One object as laid out this frame.
struct UINode {
    GameObject* gameObject = nullptr;
    Affine2 toScreen;   // the object's units to screen pixels
    Rect rect;          // in the object's units
    Rect clip;          // screen pixels; everything of this object is drawn and hit inside it
    Rect screenBounds;  // the rectangle's bounds on the screen
    float canvasScale = 1;
    bool raycast = false;  // a graphic of this object takes hits
};

namespace UILayout {
// The screen-space placement of any object under a canvas, worked out from its ancestors now.
// False when the object is under no canvas.
bool Resolve(const GameObject& go, Vec2 screenSize, Affine2& toScreen, Rect& rect, float& canvasScale);
// The same step the frame's walk takes for one child.
void PlaceChild(const GameObject& child, const Affine2& parentToScreen, const Rect& parentRect,
                Affine2& toScreen, Rect& rect);
}  // namespace UILayout

}  // namespace Engine
