/*
 * Keeps the drawing list of enabled sprite renderers and turns a renderer's fields into textured
 * quads. Enabling adds a renderer to the registry; disabling or destroying it takes it out, so the
 * list holds no pointer to a dead one. BuildQuads and Bounds start from the same rectangle: sized
 * by the sprite or by `size`, shifted by the pivot, mirrored by the flips, then placed by the
 * object's transform. A change to one of these steps must be made in both, or the bounds no longer
 * match the picture.
 */
#include "Engine/Render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Register.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/RenderRegistry.h"
#include "Engine/Render/SortingLayers.h"
#include "Engine/Render/Sprite.h"

namespace Engine {

RR_ENUM_NAMES(SpriteDrawMode, {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}});

namespace {
// Compares magnitudes because drawing takes the absolute size: -5 x 3 passes, 100001 x 1 does not.
// A NaN fails `<=` and is refused too.
bool CheckSize(const void* field, std::string& error) {
    Vec2 s = *static_cast<const Vec2*>(field);
    if (std::fabs(s.x) <= SpriteRenderer::MaxSize && std::fabs(s.y) <= SpriteRenderer::MaxSize) return true;
    error = "a size of " + std::to_string(s.x) + " x " + std::to_string(s.y) + " is more than " +
            std::to_string(static_cast<int>(SpriteRenderer::MaxSize)) + " units";
    return false;
}
}  // namespace

RR_REGISTER(SpriteRenderer, Engine::Component) {
    RR_FIELD(sprite);
    RR_FIELD(color);
    RR_FIELD(drawMode);
    RR_FIELD_CHECKED(size, CheckSize);
    RR_FIELD(flipX);
    RR_FIELD(flipY);
    RR_FIELD(sortingLayerName);
    RR_FIELD(sortingOrder);
    RR_FIELD(material);
}

RenderRegistry& RenderRegistry::Get() {
    static RenderRegistry r;
    return r;
}

void RenderRegistry::Add(SpriteRenderer* r) {
    if (r->_registryIndex >= 0) return;
    // Zero means not numbered yet. The number survives disabling, so a renderer enabled again
    // keeps its place among equals.
    if (r->_sequence == 0) r->_sequence = NextSequence();
    r->_registryIndex = static_cast<int>(_renderers.size());
    _renderers.push_back(r);
    ++_version;
}

void RenderRegistry::Remove(SpriteRenderer* r) {
    int i = r->_registryIndex;
    if (i < 0) return;
    // The last entry fills the gap, so removal costs the same for a list of any length: taking out
    // index 1 of 4 moves index 3 to 1. The list order therefore carries no meaning.
    SpriteRenderer* last = _renderers.back();
    _renderers[i] = last;
    last->_registryIndex = i;
    _renderers.pop_back();
    // Must come after the index written above, since `last` may be `r` itself.
    r->_registryIndex = -1;
    ++_version;
}

SpriteRenderer::~SpriteRenderer() {
    RenderRegistry::Get().Remove(this);
}

void SpriteRenderer::OnEnable() {
    RenderRegistry::Get().Add(this);
}
void SpriteRenderer::OnDisable() {
    RenderRegistry::Get().Remove(this);
}

Material* SpriteRenderer::SharedMaterial() const {
    return material ? material : Material::Default();
}

int SpriteRenderer::SortingLayerIndex() const {
    // The layer is looked up again only when the name differs from the one cached, or when no
    // index is held.
    if (_layerIndex < 0 || _layerName != sortingLayerName) {
        _layerIndex = SortingLayers::IndexOf(sortingLayerName);
        _layerName = sortingLayerName;
    }
    return _layerIndex;
}

namespace {

// Splits `length` into the three parts of a nine-slice: the borders shrink together when they do
// not fit.
void SliceAxis(float length, float lo, float hi, float out[4]) {
    float sum = lo + hi;
    if (sum > length && sum > 0) {
        // With length 1 and borders 1 and 3, k is 0.25: the borders become 0.25 and 0.75 and the
        // middle is empty.
        float k = length / sum;
        lo *= k;
        hi *= k;
    }
    out[0] = 0;
    out[1] = lo;
    out[2] = length - hi;
    out[3] = length;
}

}  // namespace

int SpriteRenderer::BuildQuads(Quad* out, int capacity) const {
    if (!sprite || capacity <= 0) return 0;
    uint64_t stamp = transform().WriteStamp();
    // The world matrix is fetched again only when the transform's stamp has moved.
    if (stamp != _stamp) {
        _world = transform().LocalToWorld();
        _stamp = stamp;
    }
    const Sprite& s = *sprite;
    Vec2 uv0 = s.UV0(), uv1 = s.UV1();
    Vec2 full = drawMode == SpriteDrawMode::Simple ? s.Size() : Vec2{std::fabs(size.x), std::fabs(size.y)};
    // Puts the pivot at the object's origin: a 2 x 1 sprite with a centre pivot starts at (-1,
    // -0.5).
    Vec2 origin{-s.Pivot().x * full.x, -s.Pivot().y * full.y};
    float fx = flipX ? -1.f : 1.f, fy = flipY ? -1.f : 1.f;
    const Affine2& m = _world;
    int n = 0;
    auto emit = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        // Tested before flipping, because a flip makes x1 smaller than x0 for a quad that is not
        // empty.
        if (n >= capacity || x1 <= x0 || y1 <= y0) return;
        Quad& q = out[n++];
        // The sign is applied after the pivot shift, so a flip mirrors about the pivot. Corners
        // keep their texture coordinates, which mirrors the picture.
        x0 = (origin.x + x0) * fx, x1 = (origin.x + x1) * fx;
        y0 = (origin.y + y0) * fy, y1 = (origin.y + y1) * fy;
        q.p[0] = m.Apply({x0, y0});
        q.p[1] = m.Apply({x1, y0});
        q.p[2] = m.Apply({x1, y1});
        q.p[3] = m.Apply({x0, y1});
        q.uv0 = {u0, v0};
        q.uv1 = {u1, v1};
    };
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };

    if (drawMode == SpriteDrawMode::Simple) {
        emit(0, 0, full.x, full.y, uv0.x, uv0.y, uv1.x, uv1.y);
    } else if (drawMode == SpriteDrawMode::Sliced) {
        const SpriteBorder& b = s.Border();
        float ppu = s.PixelsPerUnit();
        float xs[4], ys[4];
        SliceAxis(full.x, b.left / ppu, b.right / ppu, xs);
        SliceAxis(full.y, b.bottom / ppu, b.top / ppu, ys);
        float pw = s.PixelWidth(), ph = s.PixelHeight();
        // Fractions of the picture's own size, so they hold when the page stores it at lower
        // density. Shrunken borders still show their whole texture strip.
        float us[4] = {0, b.left / pw, 1 - b.right / pw, 1};
        float vs[4] = {0, b.bottom / ph, 1 - b.top / ph, 1};
        // Rows go from the bottom up. Empty cells are dropped by emit, so a sprite without borders
        // gives one quad.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                emit(xs[i], ys[j], xs[i + 1], ys[j + 1], lerp(uv0.x, uv1.x, us[i]), lerp(uv0.y, uv1.y, vs[j]),
                     lerp(uv0.x, uv1.x, us[i + 1]), lerp(uv0.y, uv1.y, vs[j + 1]));
    } else {
        Vec2 tile = s.Size();
        if (!(tile.x > 0 && tile.y > 0) || !std::isfinite(full.x) || !std::isfinite(full.y)) return 0;
        // Counted in doubles: a huge (or NaN) size must not overflow the count nor loop on after the
        // buffer is full.
        double cx = std::ceil(static_cast<double>(full.x) / tile.x - 1e-4);
        // The small allowance absorbs rounding: a ratio of 3.00001 counts as 3 tiles, not 4.
        double cy = std::ceil(static_cast<double>(full.y) / tile.y - 1e-4);
        if (cx * cy > MaxTiles && !_warnedTiles) {
            _warnedTiles = true;
            char count[64];
            std::snprintf(count, sizeof count, "%g x %g", cx, cy);
            Log::Warning("SpriteRenderer of \"" + gameObject()->Path() + "\": " + count +
                         " tiles are more than " + std::to_string(MaxTiles) + "; only the first are drawn");
        }
        // Limited while still a double, since converting a value beyond int's range is undefined.
        int nx = static_cast<int>(std::min(cx, static_cast<double>(MaxTiles)));
        int ny = static_cast<int>(std::min(cy, static_cast<double>(MaxTiles)));
        for (int j = 0; j < ny && n < capacity; ++j)
            for (int i = 0; i < nx && n < capacity; ++i) {
                float x0 = i * tile.x, y0 = j * tile.y;
                // The last tile is cut, not squeezed: with 1-unit tiles over 2.5 units, the third
                // spans 2 to 2.5 and its u stops halfway.
                float x1 = std::min(full.x, x0 + tile.x), y1 = std::min(full.y, y0 + tile.y);
                emit(x0, y0, x1, y1, uv0.x, uv0.y, lerp(uv0.x, uv1.x, (x1 - x0) / tile.x),
                     lerp(uv0.y, uv1.y, (y1 - y0) / tile.y));
            }
    }
    return n;
}

void SpriteRenderer::Bounds(Vec2& min, Vec2& max) const {
    Vec2 p = transform().Position().XY();
    min = max = p;
    if (!sprite) return;
    Vec2 full =
        drawMode == SpriteDrawMode::Simple ? sprite->Size() : Vec2{std::fabs(size.x), std::fabs(size.y)};
    Vec2 o{-sprite->Pivot().x * full.x, -sprite->Pivot().y * full.y};
    float fx = flipX ? -1.f : 1.f, fy = flipY ? -1.f : 1.f;
    Affine2 m = transform().LocalToWorld();
    Vec2 corners[4] = {{o.x, o.y}, {o.x + full.x, o.y}, {o.x + full.x, o.y + full.y}, {o.x, o.y + full.y}};
    for (int i = 0; i < 4; ++i) {
        Vec2 c = m.Apply({corners[i].x * fx, corners[i].y * fy});
        // The first corner replaces the position, which lies outside the box when the pivot is
        // outside the rectangle.
        if (i == 0) min = max = c;
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
}

}  // namespace Engine
