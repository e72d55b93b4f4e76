#pragma once
// Orthographic cameras. The camera looks along +z from its transform's position; orthographicSize is
// half the visible height in world units, the width follows the screen's aspect. Screen points are
// pixels from the bottom-left of the game's viewport (ScreenSize() wide and high), z the distance
// in front of the camera.
#include <cstdint>
#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Render/Texture.h"

namespace Engine {

class Sprite;

enum class RenderTextureFormat { ARGB32 = 0, ARGBHalf = 1, ARGBFloat = 2, RGB565 = 3, Depth = 4 };

// A texture a camera can render into. Its colour buffer is an ordinary texture: a sprite made over
// it (AsSprite) can be drawn by sprite renderers and the interface.
class RenderTexture {
public:
    RenderTexture(int width, int height, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return _texture.Width(); }
    int Height() const { return _texture.Height(); }
    RenderTextureFormat Format() const { return _format; }
    Texture& ColorTexture() { return _texture; }
    // A sprite over the whole texture (made on first use, owned by the render texture).
    Sprite* AsSprite(float pixelsPerUnit = 100.f);
    // Copies the last rendered pixels to `out` (straight RGBA8 bytes R, G, B, A, top row first).
    // False in headless runs or before anything was rendered.
    bool ReadPixels(std::vector<uint32_t>& out) const;

    // Whether render textures of this format can be made (false for every format in headless runs).
    static bool SupportsFormat(RenderTextureFormat format);

    // Renderer side.
    uint32_t framebuffer = 0;
    bool rendered = false;

private:
    Texture _texture;
    RenderTextureFormat _format;
    std::unique_ptr<Sprite> _sprite;
};

class Camera : public Component {
    RR_TYPE(Camera)
public:
    Camera() = default;
    // A world torn down without callbacks still takes its cameras out of the list.
    ~Camera() override;

    float orthographicSize = 5.f;
    Color backgroundColor{0.12f, 0.1f, 0.16f, 1.f};
    bool clearBackground = true;  // false: draws over what cameras of lower depth drew
    int depth = 0;                // cameras draw in increasing depth

    // The first enabled camera on an active object, in order of enabling; nullptr when there is none.
    static Camera* Main();
    // Enabled cameras in drawing order (lowest depth first).
    static int AllCameras(Camera** out, int capacity);

    // Width over height of what it draws to (the screen, or the render texture during Render).
    float Aspect() const;
    Vec2 ViewSize() const { return {orthographicSize * 2.f * Aspect(), orthographicSize * 2.f}; }
    // Conversions through the screen of ScreenSize() pixels.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Same, through a target of the given size in pixels.
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 targetSize) const;
    Vec3 ScreenToWorldPoint(Vec3 screen, Vec2 targetSize) const;

    // Renders this camera once into `target`, now (the interface is not drawn). False in headless runs.
    bool Render(RenderTexture& target);

    void OnEnable() override;
    void OnDisable() override;

    // Renderer side: the world rectangle seen through a target of this aspect.
    void ViewRect(float aspect, Vec2& min, Vec2& max) const;
    uint32_t Sequence() const { return _sequence; }

private:
    uint32_t _sequence = 0;
    float _aspectOverride = 0;  // set while rendering into a texture
};

}  // namespace Engine
