/*
 * Draws interface pictures as quads on a canvas draw list. UIImage::Emit multiplies the graphic's
 * colour by its tint, puts the image's material into the shared emit context for the length of the
 * call, and hands over to EmitPicture. That picks a source (the sprite first, then the CPU
 * picture, then plain white) and turns the type and fill settings into one quad, a sliced box or,
 * for a partial radial fill, many small strips. The registrations at the top name the fields and
 * enum values.
 */
#include "Engine/UI/Graphics.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Draw.h"

namespace Engine {

RR_REGISTER_IMPL(UIGraphic, &UIComponent::StaticType, TypeCategory::Component) {
    RR_FIELD(color);
    RR_FIELD(raycastTarget);
}

RR_ENUM_NAMES(ImageType, {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
RR_ENUM_NAMES(FillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});

RR_REGISTER(UIImage, Engine::UIGraphic) {
    RR_FIELD(sprite);
    RR_FIELD(type);
    RR_FIELD(fillMethod);
    RR_FIELD(fillOrigin);
    RR_FIELD(fillAmount);
    RR_FIELD(fillClockwise);
    RR_FIELD(borderScale);
    RR_FIELD(material);
}

RR_REGISTER(UIBlocker, Engine::UIGraphic) {}

void UIImage::SetCanvasImage(const CanvasImage* image, Rect pixelRect, Rect border) {
    _image = image;
    _imageRect = pixelRect;
    _imageBorder = border;
}

namespace {

// A radial fill as vertical strips: on each strip's centre line the filled angles give at most two
// spans of y. Enough strips make the edge look straight at interface sizes.
void RadialFill(UIEmitContext& ctx, const Rect& rect, const UIDraw::Region& region, float fill, int origin,
                bool clockwise, Color c) {
    constexpr float Tau = 6.28318530718f;
    const float starts[4] = {-Tau / 4, 0, Tau / 4, Tau / 2};  // bottom, right, top, left
    float start = starts[std::clamp(origin, 0, 3)];
    // Origin 2 with a clockwise fill of 0.25 starts at 90 degrees and spans 90, so a0 becomes 0
    // and the upper right quarter is drawn.
    float span = fill * Tau;
    // The filled sector as an interval [a0, a0 + span] of angles counter-clockwise from +x.
    float a0 = clockwise ? start - span : start;
    Vec2 centre = rect.Center();
    float hw = rect.Width() * 0.5f, hh = rect.Height() * 0.5f;
    // Both half sizes are divisors below, so an empty rectangle has to leave here.
    if (hw <= 0 || hh <= 0) return;
    float pixels = rect.Width() * ctx.canvasScale;
    // About one strip for two screen pixels: 60 canvas units at scale 2 are 120 pixels and give 60
    // strips.
    int strips = std::clamp(static_cast<int>(pixels / 2.f), 8, 96);
    auto inSector = [&](float angle) {
        // fmod keeps the sign of its first argument. Adding a turn makes d the counter-clockwise
        // distance from a0, so a sector that crosses the atan2 seam at 180 degrees still matches.
        float d = std::fmod(angle - a0, Tau);
        if (d < 0) d += Tau;
        return d <= span;
    };
    for (int i = 0; i < strips; ++i) {
        float x0 = rect.xMin + rect.Width() * i / strips, x1 = rect.xMin + rect.Width() * (i + 1) / strips;
        float dx = (x0 + x1) * 0.5f - centre.x;
        // Walk up the strip in a few hundred steps of the normalised circle's angle; collect runs.
        constexpr int Steps = 64;
        int runStart = -1;
        // The extra pass at k == Steps is never inside; it closes a run that reaches the top edge.
        for (int k = 0; k <= Steps; ++k) {
            bool inside = false;
            if (k < Steps) {
                float y = rect.yMin + rect.Height() * (k + 0.5f) / Steps;
                // Angles of an ellipse-shaped image: normalise so the sweep is even on wide images.
                inside = inSector(std::atan2((y - centre.y) / hh, dx / hw));
            }
            if (inside && runStart < 0) runStart = k;
            if (!inside && runStart >= 0) {
                float y0 = rect.yMin + rect.Height() * runStart / Steps,
                      y1 = rect.yMin + rect.Height() * k / Steps;
                // The same piece as fractions of the whole rectangle, so each strip shows its own
                // part of the picture.
                Rect part{(x0 - rect.xMin) / rect.Width(), (y0 - rect.yMin) / rect.Height(),
                          (x1 - rect.xMin) / rect.Width(), (y1 - rect.yMin) / rect.Height()};
                UIDraw::Quad(ctx, Rect{x0, y0, x1, y1}, region, part, c);
                runStart = -1;
            }
        }
    }
}

}  // namespace

void UIImage::Emit(UIEmitContext& ctx) {
    if (!ctx.list) return;
    Color c = DrawColor();
    if (c.a <= 0) return;
    // Puts the caller's material back when Emit returns, so the next graphic does not inherit this
    // one's.
    struct MaterialScope {
        UIEmitContext& ctx;
        const Material* saved;
        ~MaterialScope() { ctx.material = saved; }
    } scope{ctx, ctx.material};
    ctx.material = material;
    EmitPicture(ctx, c);
}

void UIImage::EmitPicture(UIEmitContext& ctx, Color c) {
    const Rect& rect = ctx.node->rect;
    UIDraw::Region region = UIDraw::White();
    Vec2 pixels{0, 0};
    Rect border{};
    if (sprite) {
        region = UIDraw::SpriteRegion(sprite);
        pixels = {sprite->PixelWidth(), sprite->PixelHeight()};
        const SpriteBorder& b = sprite->Border();
        border = {b.left, b.bottom, b.right, b.top};
    } else if (_image) {
        region = UIDraw::ImageRegion(_image, _imageRect);
        pixels = _imageRect.Size();
        border = _imageBorder;
    }
    switch (type) {
        case ImageType::Simple:
            UIDraw::Quad(ctx, rect, region, c);
            return;
        case ImageType::Sliced:
            // Slicing needs the picture's pixel size and at least one border; otherwise the
            // picture is stretched as a plain quad.
            if (pixels.x > 0 && (border.xMin > 0 || border.yMin > 0 || border.xMax > 0 || border.yMax > 0))
                UIDraw::Sliced(ctx, rect, region, pixels, border, borderScale, c);
            else
                UIDraw::Quad(ctx, rect, region, c);
            return;
        case ImageType::Filled:
            break;
    }
    float fill = FillAmount();
    if (fill <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
        if (fill >= 1)
            UIDraw::Quad(ctx, rect, region, c);
        else
            RadialFill(ctx, rect, region, fill, fillOrigin, fillClockwise, c);
        return;
    }
    Rect part{0, 0, 1, 1};
    Rect local = rect;
    // The rectangle and the picture are cut by the same share, so the picture is revealed and not
    // squeezed: width 200 with fill 0.25 from the right keeps the last 50 units and starts the
    // picture at 0.75.
    bool fromEnd = fillOrigin == 1;
    if (fillMethod == FillMethod::Horizontal) {
        if (fromEnd) {
            part.xMin = 1 - fill;
            local.xMin = rect.xMax - rect.Width() * fill;
        } else {
            part.xMax = fill;
            local.xMax = rect.xMin + rect.Width() * fill;
        }
    } else {
        if (fromEnd) {
            part.yMin = 1 - fill;
            local.yMin = rect.yMax - rect.Height() * fill;
        } else {
            part.yMax = fill;
            local.yMax = rect.yMin + rect.Height() * fill;
        }
    }
    UIDraw::Quad(ctx, local, region, part, c);
}

}  // namespace Engine
