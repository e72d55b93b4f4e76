/*
 * Start looks up the source's renderer and reads the picture's property block once; LateUpdate
 * then copies the look and local placement each frame and moves the cut along with the feet.
 */
#include "Scripts/VisualEffects/Reflection.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Register.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/VisualEffects/SpriteClip.h"

namespace VisualEffects {

RR_REGISTER(Reflection, Engine::Behaviour) {
    RR_FIELD(source);
    RR_FIELD(picture);
    RR_FIELD(depth);
    RR_FIELD(color);
}

namespace {
constexpr float Wide = 1000;  // the cut is only under the feet; sideways it reaches anywhere
}

void Reflection::Start() {
    if (Engine::GameObject* from = source.Get()) _shown = from->GetComponent<Engine::SpriteRenderer>();
    if (Engine::SpriteRenderer* r = picture.Get()) r->GetPropertyBlock(_propertyBlock);
    // Fills the picture at once, so it doesn't wait for the first regular LateUpdate.
    LateUpdate();
}

void Reflection::LateUpdate() {
    Engine::GameObject* from = source.Get();
    Engine::SpriteRenderer* to = picture.Get();
    if (!from || !to) return;
    const Engine::SpriteRenderer* shown = _shown.Get();
    if (!shown) return;
    to->sprite = shown->sprite;
    to->flipX = shown->flipX;
    to->flipY = shown->flipY;
    to->color = color;
    Engine::Transform& t = to->transform();
    const Engine::Transform& s = from->transform();
    // Local values are copied unchanged; the mirroring comes from this object as the picture's
    // parent.
    t.SetLocalPosition(s.LocalPosition());
    t.SetLocalEulerAngles(s.LocalEulerAngles());
    t.SetLocalScale(s.LocalScale());
    const Engine::Vec3 feet = transform().Position();
    // Feet at (3, 2) with depth 0.9 give {-997, 1.1, 1003, 2}.
    SetClipRange(*to, _propertyBlock, {feet.x - Wide, feet.y - depth, feet.x + Wide, feet.y});
}

}  // namespace VisualEffects
