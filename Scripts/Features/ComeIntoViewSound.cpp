/*
 * Tests the object's box against the camera rectangles every frame and plays the sound only when
 * the answer turns from unseen to seen.
 */
#include "Scripts/Features/ComeIntoViewSound.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Core/AudioManager.h"

namespace Features {

RR_REGISTER(ComeIntoViewSound, Engine::Behaviour) {
    RR_FIELD(sound);
}

bool ComeIntoViewSound::InView() const {
    Engine::Vec2 lo = transform().Position().XY(), hi = lo;
    if (auto* sprite = GetComponent<Engine::SpriteRenderer>()) {
        // A hidden sprite counts as out of view, so showing it again on screen plays the sound
        // again.
        if (!sprite->IsActiveAndEnabled()) return false;
        sprite->Bounds(lo, hi);
    }
    // At most eight cameras are considered.
    Engine::Camera* cameras[8];
    int n = Engine::Camera::AllCameras(cameras, 8);
    for (int i = 0; i < n; ++i) {
        Engine::Vec2 min, max;
        cameras[i]->ViewRect(cameras[i]->Aspect(), min, max);
        // Touching edges count as overlap: a box from 2 to 4 meets a view starting at 4.
        if (lo.x <= max.x && hi.x >= min.x && lo.y <= max.y && hi.y >= min.y) return true;
    }
    return false;
}

// After every frame tick, so the camera has moved for this frame.
void ComeIntoViewSound::LateUpdate() {
    bool visible = InView();
    if (visible && !_visible)
        if (Core::AudioManager* audio = Core::AudioManager::Instance())
            audio->PlaySound(sound, transform().Position(), 1, false, 0);
    // Starts out false, so an object already in view at its first check sounds too.
    _visible = visible;
}

}  // namespace Features
