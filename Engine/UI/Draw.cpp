/*
 * Turns rectangles in an object's own units into textured quads on the draw list. The region
 * makers describe which picture to sample and where its edges lie; Sliced cuts a rectangle into
 * pieces for Quad, which maps them to the screen for ScreenQuad to drop or add. Without a draw
 * list nothing is emitted; with one, the context's node must be set, since its transform and clip
 * are read.
 */
#include "Engine/UI/Draw.h"

#include <algorithm>
#include <cmath>

#include "Engine/UI/Font.h"

namespace Engine::UIDraw {

Region ImageRegion(const CanvasImage* image, Rect px) {
    Region r;
    r.image = image;
    float w = image && image->width > 0 ? static_cast<float>(image->width) : 1.f;
    float h = image && image->height > 0 ? static_cast<float>(image->height) : 1.f;
    r.uLeft = px.xMin / w;
    r.uRight = px.xMax / w;
    // Rows are stored from the top, and the top row is at v = 1.
    r.vTop = 1.f - px.yMin / h;
    // In a 256-pixel-high image, rows 2 to 6 give vTop 0.992 and vBottom 0.977.
    r.vBottom = 1.f - px.yMax / h;
    return r;
}

Region AtlasRegion(Rect px) {
    return ImageRegion(&UIFont::Atlas(), px);
}

Region SpriteRegion(const Sprite* sprite) {
    Region r;
    r.sprite = sprite;
    return r;
}

Region White() {
    return AtlasRegion(UIFont::WhiteRect());
}

void ScreenQuad(UIEmitContext& ctx, const Rect& s, const Region& r, const Rect& part, Color c) {
    if (!ctx.list || c.a <= 0.f) return;
    const Rect& clip = ctx.node->clip;
    // A partly visible quad goes in whole and carries the clip rectangle with it.
    if (!s.Overlaps(clip)) return;
    CanvasQuad q;
    q.image = r.image;
    q.sprite = r.sprite;
    q.x0 = s.xMin;
    q.y0 = s.yMin;
    q.x1 = s.xMax;
    q.y1 = s.yMax;
    // A part from 0.25 to 0.75 of a region spanning u 0.2 to 0.6 gives 0.3 to 0.5.
    q.u0 = r.uLeft + (r.uRight - r.uLeft) * part.xMin;
    q.u1 = r.uLeft + (r.uRight - r.uLeft) * part.xMax;
    q.v0 = r.vBottom + (r.vTop - r.vBottom) * part.yMin;
    q.v1 = r.vBottom + (r.vTop - r.vBottom) * part.yMax;
    q.color = c;
    q.material = ctx.material;
    q.clipX0 = clip.xMin;
    q.clipY0 = clip.yMin;
    q.clipX1 = clip.xMax;
    q.clipY1 = clip.yMax;
    ctx.list->Add(q);
}

void Quad(UIEmitContext& ctx, const Rect& local, const Region& r, const Rect& part, Color c) {
    if (!ctx.list) return;
    const Affine2& m = ctx.node->toScreen;
    // Two opposite corners suffice only while toScreen scales and moves without rotating.
    Vec2 a = m.Apply(local.Min()), b = m.Apply(local.Max());
    Rect s{a.x, a.y, b.x, b.y};
    Rect p = part;
    // A mirrored object (negative scale) mirrors its picture too.
    if (s.xMin > s.xMax) {
        std::swap(s.xMin, s.xMax);
        // The part stays reversed on purpose, so the interpolation in ScreenQuad runs backwards.
        std::swap(p.xMin, p.xMax);
    }
    if (s.yMin > s.yMax) {
        std::swap(s.yMin, s.yMax);
        std::swap(p.yMin, p.yMax);
    }
    ScreenQuad(ctx, s, r, p, c);
}

void Quad(UIEmitContext& ctx, const Rect& local, const Region& r, Color c) {
    Quad(ctx, local, r, Rect{0, 0, 1, 1}, c);
}

void Sliced(UIEmitContext& ctx, const Rect& local, const Region& r, Vec2 px, const Rect& border,
            float unitsPerPixel, Color c) {
    if (px.x <= 0 || px.y <= 0) return;
    float l = border.xMin * unitsPerPixel, b = border.yMin * unitsPerPixel;
    float rt = border.xMax * unitsPerPixel, t = border.yMax * unitsPerPixel;
    // A rectangle smaller than its borders shrinks them evenly.
    float w = local.Width(), h = local.Height();
    // Borders of 16 and 16 in a width of 20 scale by 0.625 to 10 each, leaving no middle column.
    // The second test avoids dividing by zero.
    if (l + rt > w && l + rt > 0) {
        float k = w / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > h && b + t > 0) {
        float k = h / (b + t);
        b *= k;
        t *= k;
    }
    float xs[4] = {local.xMin, local.xMin + l, local.xMax - rt, local.xMax};
    float ys[4] = {local.yMin, local.yMin + b, local.yMax - t, local.yMax};
    // Texture cuts use the unscaled border, so shrunken corners still show their whole picture.
    float us[4] = {0, border.xMin / px.x, 1 - border.xMax / px.x, 1};
    float vs[4] = {0, border.yMin / px.y, 1 - border.yMax / px.y, 1};
    for (int j = 0; j < 3; ++j) {
        if (ys[j + 1] <= ys[j]) continue;
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i]) continue;
            Quad(ctx, Rect{xs[i], ys[j], xs[i + 1], ys[j + 1]}, r, Rect{us[i], vs[j], us[i + 1], vs[j + 1]},
                 c);
        }
    }
}

}  // namespace Engine::UIDraw
