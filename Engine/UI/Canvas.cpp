/*
 * Turns anchors, pivots and canvas scaling into rectangles and screen transforms. Resolve climbs
 * from an object to its outermost canvas, takes that canvas's scale and rectangle, then comes back
 * down, letting PlaceChild apply RectTransform::Place at each level. GetRect and ScreenRect call
 * it anew each time, so nothing laid out is cached here. The one piece of shared state is the list
 * of enabled canvases, which OnEnable fills and both OnDisable and the destructor empty.
 */
#include "Engine/UI/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Render/CanvasDrawList.h"

namespace Engine {

RR_REGISTER_IMPL(UIComponent, &Component::StaticType, TypeCategory::Component) {}

RR_ENUM_NAMES(CanvasScaleMode, {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});

RR_REGISTER(Canvas, Engine::UIComponent) {
    RR_FIELD(referenceResolution);
    RR_FIELD(scaleMode);
    RR_FIELD(matchWidthOrHeight);
    RR_FIELD(scaleFactor);
    RR_FIELD(sortOrder);
}

RR_REGISTER(RectTransform, Engine::Component) {
    RR_FIELD(anchorMin);
    RR_FIELD(anchorMax);
    RR_FIELD(pivot);
    RR_FIELD(anchoredPosition);
    RR_FIELD(sizeDelta);
}

RR_REGISTER(RectMask, Engine::UIComponent) {}

// ---------------- Canvas ----------------

namespace {
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

// With a 1920x1080 reference and a 960x600 screen, the width ratio is 0.5 and the height ratio
// 0.556. Matching the height gives 0.556; a blend of 0.5 gives their geometric mean, about 0.527.
float Canvas::ScaleFor(Vec2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.f;
    // Blending the logarithms keeps a 2x wider screen and a 2x taller one symmetric.
    float lw = std::log2(screen.x / referenceResolution.x), lh = std::log2(screen.y / referenceResolution.y);
    float t = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(lw + (lh - lw) * t);
}

Rect Canvas::RectFor(Vec2 screen) const {
    float s = ScaleFor(screen);
    return {0, 0, screen.x / s, screen.y / s};
}

void Canvas::OnEnable() {
    auto& list = EnabledCanvases();
    // A second OnEnable without an OnDisable between must not list the canvas twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
}

// A world torn down without callbacks still must not leave the canvas in the list.
Canvas::~Canvas() {
    std::erase(EnabledCanvases(), this);
}

const std::vector<Canvas*>& Canvas::Enabled() {
    return EnabledCanvases();
}

// ---------------- RectTransform ----------------

RectTransform::Placement RectTransform::Place(const Rect& parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos,
                                              Vec2 sizeDelta) {
    Vec2 ps = parent.Size();
    // Per axis: a parent from 0 to 1000 with anchors 0.25 and 0.75 gives lo 250 and hi 750. A
    // sizeDelta of -100 makes the size 400; with pivot 0.5 and position 10 the pivot lies at 510
    // and the rectangle runs from -200 to 200 around it.
    Vec2 lo{parent.xMin + ps.x * aMin.x, parent.yMin + ps.y * aMin.y};
    Vec2 hi{parent.xMin + ps.x * aMax.x, parent.yMin + ps.y * aMax.y};
    Vec2 size = hi - lo + sizeDelta;
    Placement p;
    p.pivotInParent = {lo.x + (hi.x - lo.x) * pivot.x + pos.x, lo.y + (hi.y - lo.y) * pivot.y + pos.y};
    p.rect = {-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
    return p;
}

Rect RectTransform::GetRect() const {
    Affine2 m;
    Rect r;
    float s;
    if (UILayout::Resolve(*gameObject(), Render::ScreenSize(), m, r, s)) return r;
    return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, (1 - pivot.x) * sizeDelta.x,
            (1 - pivot.y) * sizeDelta.y};
}

Rect RectTransform::ScreenRect() const {
    Affine2 m;
    Rect r;
    float s;
    if (!UILayout::Resolve(*gameObject(), Render::ScreenSize(), m, r, s)) return {};
    // Rotation can make any corner the outermost one, so all four are transformed before taking
    // the bounds.
    Vec2 a = m.Apply(r.Min()), b = m.Apply(r.Max()), c = m.Apply({r.xMin, r.yMax}),
         d = m.Apply({r.xMax, r.yMin});
    return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}), std::max({a.x, b.x, c.x, d.x}),
            std::max({a.y, b.y, c.y, d.y})};
}

// ---------------- layout ----------------

namespace UILayout {

namespace {
const RectTransform* RectOf(const GameObject& go) {
    // The exact type is compared, which is enough because RectTransform is final.
    for (const auto& c : go.Components())
        if (&c->Type() == &RectTransform::StaticType()) return static_cast<const RectTransform*>(c.get());
    return nullptr;
}
const Canvas* CanvasOf(const GameObject& go) {
    for (const auto& c : go.Components())
        if (&c->Type() == &Canvas::StaticType()) return static_cast<const Canvas*>(c.get());
    return nullptr;
}
}  // namespace

void PlaceChild(const GameObject& child, const Affine2& parentToScreen, const Rect& parentRect,
                Affine2& toScreen, Rect& rect) {
    RectTransform::Placement p;
    if (const RectTransform* rt = RectOf(child))
        p = RectTransform::Place(parentRect, rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition,
                                 rt->sizeDelta);
    else
        p = RectTransform::Place(parentRect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    const Transform& t = child.transform();
    Vec3 s = t.LocalScale();
    float angle = t.LocalEulerAngles().z;
    // The pivot becomes the origin of the child's units, so scale and rotation act about it. The
    // Transform's local position is left out.
    Affine2 local = angle == 0.f ? Affine2{s.x, 0, 0, s.y, p.pivotInParent.x, p.pivotInParent.y}
                                 : Affine2::TRS(p.pivotInParent, angle, {s.x, s.y});
    toScreen = parentToScreen * local;
    rect = p.rect;
}

bool Resolve(const GameObject& go, Vec2 screen, Affine2& toScreen, Rect& rect, float& canvasScale) {
    // The chain up to the outermost canvas, without allocating.
    constexpr int MaxDepth = 64;
    const GameObject* chain[MaxDepth];
    int n = 0, root = -1;
    // chain[0] is the object itself and higher indexes are its ancestors. The walk stops after 64
    // objects, so a canvas further up is not found.
    for (const GameObject* g = &go; g && n < MaxDepth;
         g = g->transform().Parent() ? g->transform().Parent()->gameObject() : nullptr) {
        chain[n] = g;
        // Overwriting root on the way up lets the outermost canvas win. A canvas nested below it
        // is placed like any other child, and its own scale settings play no part.
        if (CanvasOf(*g)) root = n;
        ++n;
    }
    if (root < 0) return false;
    const Canvas* canvas = CanvasOf(*chain[root]);
    canvasScale = canvas->ScaleFor(screen);
    toScreen = {canvasScale, 0, 0, canvasScale, 0, 0};
    rect = canvas->RectFor(screen);
    // Starts at the root's child and ends at the object. When the object is the root canvas
    // itself, the loop does not run and the canvas rectangle stands.
    for (int i = root - 1; i >= 0; --i) {
        Affine2 m;
        Rect r;
        PlaceChild(*chain[i], toScreen, rect, m, r);
        toScreen = m;
        rect = r;
    }
    return true;
}

}  // namespace UILayout

}  // namespace Engine
