/*
 * Keeps the list of enabled cameras, converts between world and screen coordinates, and wraps
 * textures that cameras can render into. Cameras enter the RenderRegistry on enable and leave it
 * on disable or destruction; Main and AllCameras read that list. The conversions rest on ViewRect,
 * an upright rectangle around the camera's position that takes no account of rotation. Render
 * draws to a texture through the GL functions declared here, with the aspect ratio switched to the
 * target's for that call.
 */
#include "Engine/Render/Camera.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Register.h"
#include "Engine/Render/CanvasDrawList.h"
#include "Engine/Render/RenderRegistry.h"
#include "Engine/Render/Sprite.h"

namespace Engine {

RR_REGISTER(Camera, Engine::Component) {
    RR_FIELD(orthographicSize);
    RR_FIELD(backgroundColor);
    RR_FIELD(clearBackground);
    RR_FIELD(depth);
}

// The GL side (RenderSystem.cpp); all of them do nothing and give false without a context.
bool RenderCameraToTexture(Camera& camera, RenderTexture& target);
bool GlSupportsRenderFormat(RenderTextureFormat format);
bool GlReadRenderTexture(const RenderTexture& target, std::vector<uint32_t>& out);
void ReleaseGlFramebuffer(uint32_t name);

void RenderRegistry::Add(Camera* c) {
    // The check keeps a camera from being listed twice. New ones go to the back, so Main gives the
    // one listed longest.
    if (std::find(_cameras.begin(), _cameras.end(), c) == _cameras.end()) _cameras.push_back(c);
}
void RenderRegistry::Remove(Camera* c) {
    std::erase(_cameras, c);
}

Camera::~Camera() {
    RenderRegistry::Get().Remove(this);
}

void Camera::OnEnable() {
    // 0 stands for no number yet, so a camera keeps its number when it is enabled again.
    if (_sequence == 0) _sequence = RenderRegistry::Get().NextSequence();
    RenderRegistry::Get().Add(this);
}
void Camera::OnDisable() {
    RenderRegistry::Get().Remove(this);
}

Camera* Camera::Main() {
    const auto& cams = RenderRegistry::Get().Cameras();
    return cams.empty() ? nullptr : cams.front();
}

int Camera::AllCameras(Camera** out, int capacity) {
    const auto& cams = RenderRegistry::Get().Cameras();
    int n = 0;
    // Takes the first `capacity` cameras in list order and sorts those; equal depths stay in list
    // order.
    for (Camera* c : cams)
        if (n < capacity) out[n++] = c;
    std::stable_sort(out, out + n, [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return n;
}

float Camera::Aspect() const {
    if (_aspectOverride > 0) return _aspectOverride;
    Vec2 s = Render::ScreenSize();
    return s.y > 0 ? s.x / s.y : 1.f;
}

void Camera::ViewRect(float aspect, Vec2& min, Vec2& max) const {
    Vec2 c = transform().Position().XY();
    // orthographicSize is half the view's height: size 5 with aspect 1.6 shows 16 × 10 units.
    Vec2 half{orthographicSize * aspect, orthographicSize};
    min = c - half;
    max = c + half;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 target) const {
    Vec2 mn, mx;
    ViewRect(target.y > 0 ? target.x / target.y : 1.f, mn, mx);
    Vec3 cam = transform().Position();
    // With a 16 × 10 view centred on 0 and a 1600 × 1000 target, x = 4 gives (4 + 8) / 16 * 1600 =
    // 1200. The result's z is the offset from the camera, which ScreenToWorldPoint adds back.
    return {(world.x - mn.x) / (mx.x - mn.x) * target.x, (world.y - mn.y) / (mx.y - mn.y) * target.y,
            world.z - cam.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen, Vec2 target) const {
    Vec2 mn, mx;
    ViewRect(target.y > 0 ? target.x / target.y : 1.f, mn, mx);
    Vec3 cam = transform().Position();
    // An empty target gives the fraction 0, the left or bottom edge, instead of a division by
    // zero.
    float sx = target.x > 0 ? screen.x / target.x : 0.f, sy = target.y > 0 ? screen.y / target.y : 0.f;
    return {mn.x + sx * (mx.x - mn.x), mn.y + sy * (mx.y - mn.y), cam.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return WorldToScreenPoint(world, Render::ScreenSize());
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ScreenToWorldPoint(screen, Render::ScreenSize());
}

bool Camera::Render(RenderTexture& target) {
    _aspectOverride = target.Height() > 0 ? static_cast<float>(target.Width()) / target.Height() : 1.f;
    bool ok = RenderCameraToTexture(*this, target);
    // 0 hands Aspect back to the screen size.
    _aspectOverride = 0;
    return ok;
}

// Sizes below 1 are raised to 1, so the texture has at least one pixel.
RenderTexture::RenderTexture(int width, int height, RenderTextureFormat format)
    : _texture(std::max(1, width), std::max(1, height)), _format(format) {
    // GL puts the bottom row first in what it renders.
    _texture.bottomUp = true;
}

RenderTexture::~RenderTexture() {
    if (framebuffer) ReleaseGlFramebuffer(framebuffer);
}

Sprite* RenderTexture::AsSprite(float pixelsPerUnit) {
    // Made on the first call and kept, so pixelsPerUnit counts only then.
    if (!_sprite)
        _sprite = Sprite::Create(&_texture, {0, 0, static_cast<float>(Width()), static_cast<float>(Height())},
                                 {0.5f, 0.5f}, pixelsPerUnit);
    return _sprite.get();
}

bool RenderTexture::ReadPixels(std::vector<uint32_t>& out) const {
    return GlReadRenderTexture(*this, out);
}

bool RenderTexture::SupportsFormat(RenderTextureFormat format) {
    return GlSupportsRenderFormat(format);
}

}  // namespace Engine
