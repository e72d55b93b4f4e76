#pragma once
// Sprites: a rectangle of a texture with a pivot and a pixels-per-unit scale. Loaded by name from
// Assets/Sprites/<Name>.png with an optional <Name>.json beside it:
//   {"pivot": [0.5, 0.5],          // 0..1 of the rectangle, from its bottom-left (default the centre)
//    "pixelsPerUnit": 100,         // texture pixels per world unit (default 100)
//    "rect": [x, y, w, h],         // part of the PNG to use, pixels from its top-left (default all)
//    "border": [l, b, r, t],       // nine-slice borders in pixels, for sliced drawing (default none)
//    "filter": "Linear" | "Point"}
// Only the pictures a load names are read; those read by one scene (or template, or one load asked
// for by code) are packed into shared atlas pages when that load is done, so a scene's sprites batch
// together. When the next scene no longer uses any sprite of a page, the page is released.
#include <memory>
#include <string>

#include "Engine/Core/Math.h"
#include "Engine/Data/Asset.h"
#include "Engine/Render/Texture.h"

namespace Engine {

// A rectangle in pixels or normalised units; x, y is the lower-left corner unless said otherwise.
struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
};

// Nine-slice borders in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite : public Asset {
    RR_TYPE(Sprite)
public:
    Sprite() = default;

    // A sprite over part of a texture made in code (render textures, generated pictures). `pixelRect`
    // is in texture pixels from the bottom-left. The texture must outlive the sprite.
    static std::unique_ptr<Sprite> Create(Texture* texture, RectF pixelRect, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.f, SpriteBorder border = {});

    // The atlas page; a sprite whose page was released reads its picture again here. Null while the
    // load that reads it is still under way, or when the picture cannot be read again (reported).
    Texture* texture() const { return _texture || !_restorable ? _texture : RestoreTexture(); }
    // The atlas pages held now, over all sprites.
    static size_t AtlasPageCount();
    // Whether its atlas page is in memory now (texture() brings a released one back).
    bool HasPage() const { return _texture != nullptr; }
    // Size of the sprite's picture in its own pixels (what pixelsPerUnit and the borders count in).
    float PixelWidth() const { return _pixelSize.x; }
    float PixelHeight() const { return _pixelSize.y; }
    // Rectangle on the texture, in texels from its bottom-left: the picture's size, or less where the
    // page holds it at a lower density (SetDensityLimit).
    const RectF& PixelRect() const { return _rect; }
    // Pivot, 0..1 of the rectangle from its bottom-left.
    Vec2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    const SpriteBorder& Border() const { return _border; }
    // Size in world units.
    Vec2 Size() const { return {_pixelSize.x / _pixelsPerUnit, _pixelSize.y / _pixelsPerUnit}; }
    // Pictures drawn with more pixels per unit than this (linear filtered) are put on their pages at
    // this density, averaged down: a display that shows fewer could not show them, and the pages take
    // that much less memory. 0 (the default, and headless) keeps every picture as it is. Set it before
    // the sprites load; pages packed before keep their density.
    static void SetDensityLimit(float texelsPerUnit);
    static float DensityLimit();
    // A folder where pictures are kept as they go on their pages (premultiplied, at the density
    // limit, with their padding), so the next start copies them instead of decoding and averaging them
    // down again. Each is found by the PNG's bytes and what was made of them: a changed or damaged
    // picture is read from its file as without the folder. Empty (the default) keeps none.
    static void SetPictureCache(std::string folder);

    // Texture coordinates of the rectangle (0..1 of the texture, v up): lower-left and upper-right.
    Vec2 UV0() const { return _uv0; }
    Vec2 UV1() const { return _uv1; }

private:
    friend class SpriteLoader;
    // `pixelSize` is the picture's own size when the rectangle on the page is scaled down (else zero).
    void SetUp(Texture* texture, RectF rect, Vec2 pivot, float ppu, SpriteBorder border, Vec2 pixelSize = {});
    Texture* RestoreTexture() const;

    Texture* _texture = nullptr;
    RectF _rect;
    Vec2 _pixelSize;
    Vec2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = 100.f;
    SpriteBorder _border;
    Vec2 _uv0, _uv1{1, 1};
    bool _restorable = false;  // loaded from a file whose page can be released and read again
    std::string _path;         // that file, once packed
};

}  // namespace Engine
