#pragma once
// Internal to the interface module: turning rectangles of an object into quads of the draw list.
#include "Engine/Render/CanvasDrawList.h"
#include "Engine/UI/Canvas.h"

namespace Engine::UIDraw {

// A picture to draw from and the texture coordinates of its edges.
struct Region {
    const CanvasImage* image = nullptr;
    const Sprite* sprite = nullptr;
    float uLeft = 0, uRight = 1, vBottom = 0, vTop = 1;  // v up, as the draw list wants
};

// A part of the glyph atlas, by pixel rectangle (y down, as stored).
Region AtlasRegion(Rect pixels);
Region ImageRegion(const CanvasImage* image, Rect pixels);
Region SpriteRegion(const Sprite* sprite);
Region White();

// `local` in the object's units; `part` the fraction of the region to show (y up, 0..1).
void Quad(UIEmitContext& ctx, const Rect& local, const Region& r, const Rect& part, Color c);
void Quad(UIEmitContext& ctx, const Rect& local, const Region& r, Color c);
// A quad already in screen pixels.
void ScreenQuad(UIEmitContext& ctx, const Rect& screen, const Region& r, const Rect& part, Color c);
// Nine-slice: corners keep their size (border in region pixels: xMin left, yMin bottom, xMax right,
// yMax top; scaled by `unitsPerPixel`), edges and centre stretch.
void Sliced(UIEmitContext& ctx, const Rect& local, const Region& r, Vec2 regionPixels, const Rect& border,
            float unitsPerPixel, Color c);

}  // namespace Engine::UIDraw
