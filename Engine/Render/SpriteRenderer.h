#pragma once
// Draws a sprite at its object's transform. Renderers are drawn back to front by sorting layer (the
// layer's place in the layer list), then sorting order, then depth (larger z first), then the order in
// which they were first enabled.
#include <cstdint>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Render/Material.h"

namespace Engine {

class Sprite;

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer : public Component {
    RR_TYPE(SpriteRenderer)
public:
    SpriteRenderer() = default;
    // A world torn down without callbacks still takes its renderers out of the drawing list.
    ~SpriteRenderer() override;

    Sprite* sprite = nullptr;
    Color color;
    // Simple draws the sprite at its own size; Sliced stretches its middle to `size` keeping the
    // borders; Tiled repeats it over `size` (world units).
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};
    bool flipX = false, flipY = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    Material* material = nullptr;  // nullptr: the plain sprite material

    // Whether it draws (the component's enabled flag).
    bool Visible() const { return enabled(); }
    void SetVisible(bool v) { SetEnabled(v); }

    // Parameter blocks are copied in and out, as values.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    bool HasPropertyBlock() const { return !_block.IsEmpty(); }
    const MaterialPropertyBlock& PropertyBlock() const { return _block; }
    Material* SharedMaterial() const;

    // World-space bounds of what it draws this frame (min and max corners).
    void Bounds(Vec2& min, Vec2& max) const;
    // Index of the sorting layer (updated when sortingLayerName changes).
    int SortingLayerIndex() const;

    void OnEnable() override;
    void OnDisable() override;

    // Largest `size` on either axis, in world units; data beyond it is refused.
    static constexpr float MaxSize = 100000;
    // Most tiles a tiled sprite draws (the renderer's buffer); a larger field shows its first rows.
    static constexpr int MaxTiles = 4096;

    // Renderer side: the four corners in world units of one quad per tile or slice, cached until the
    // transform or the drawing fields change. Returns the number of quads written (at most `capacity`).
    struct Quad {
        Vec2 p[4];  // bottom-left, bottom-right, top-right, top-left
        Vec2 uv0, uv1;
    };
    int BuildQuads(Quad* out, int capacity) const;
    uint32_t Sequence() const { return _sequence; }

private:
    friend class RenderRegistry;
    MaterialPropertyBlock _block;
    uint32_t _sequence = 0;
    int _registryIndex = -1;
    mutable std::string _layerName;
    mutable int _layerIndex = -1;
    mutable uint64_t _stamp = ~uint64_t(0);  // transform stamp of _world
    mutable Affine2 _world;
    mutable bool _warnedTiles = false;
};

}  // namespace Engine
