#pragma once
// The screen-space draw list the interface hands to the renderer. Plain data: no SDL or GL here.
//
// Each frame the interface clears the list and adds its quads, back to front; the renderer draws them
// after the world, in list order, in screen pixels (origin at the bottom-left of the game's viewport,
// y up, ScreenSize() wide and high). Fill the list before the drawing step: in a system's Animate
// step, in LateUpdate, or in the Draw of a WorldSystem added to the world before the renderer's.
#include <cstdint>
#include <vector>

#include "Engine/Core/Math.h"

namespace Engine {

class Sprite;
class Material;

// Pixels made on the CPU (the interface's glyph atlas). The renderer uploads them again whenever
// `version` differs from the one it uploaded last, so bump `version` after every change.
// `rgba` holds width × height pixels, top row first; each pixel is R | G << 8 | B << 16 | A << 24
// (bytes R, G, B, A in memory), straight (not premultiplied) alpha. A picture all in white (the glyph
// atlas) may leave `rgba` empty and hold only `alpha`, one byte a pixel, a quarter of the memory.
struct CanvasImage {
    int width = 0, height = 0;
    std::vector<uint32_t> rgba;
    std::vector<uint8_t> alpha;
    uint64_t version = 0;
};

// One textured rectangle. Texture source: `image` if set, else `sprite`, else plain `color`.
// u, v run from 0 to 1 across the image or across the sprite's own rectangle (not the atlas it
// lives in), with (0, 0) at the bottom-left: u0, v0 belong to the corner x0, y0 and u1, v1 to x1, y1.
// For a CanvasImage row 0 (the top row) is at v = 1. The texel is multiplied by `color`.
// Pixels outside the clip rectangle (screen pixels, x0 <= x < x1, y0 <= y < y1) are not drawn; the
// default clip covers everything.
struct CanvasQuad {
    const CanvasImage* image = nullptr;
    const class Sprite* sprite = nullptr;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels, origin bottom-left
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Color color;
    float clipX0 = -1e9f, clipY0 = -1e9f, clipX1 = 1e9f, clipY1 = 1e9f;
    // Optional: a material whose shader draws the quad (the "HSV" tint of the brains reads `color`
    // as adjustments). nullptr draws plainly. Its own parameters apply; there is no per-quad block.
    const class Material* material = nullptr;
};

class CanvasDrawList {
public:
    void Clear() { _quads.clear(); }  // keeps the capacity: no allocation in steady state
    void Add(const CanvasQuad& q) { _quads.push_back(q); }
    const std::vector<CanvasQuad>& Quads() const { return _quads; }

private:
    std::vector<CanvasQuad> _quads;
};

namespace Render {
// The list the renderer draws after the world each frame.
CanvasDrawList& UiDrawList();
// The size of the game's viewport in pixels (the window's letterboxed picture); 960 × 600 in
// headless runs and before a window exists.
Vec2 ScreenSize();
}  // namespace Render

}  // namespace Engine
