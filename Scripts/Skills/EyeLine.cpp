/*
 * Spaces a row of eyes along the segment between two points that other code sets, here
 * ShadowGhostHand before and during its updates. Start pairs each eye with its pupil by index, and
 * Update relies on that pairing to turn the pupils after it has placed the eyes.
 */
#include "Scripts/Skills/EyeLine.h"

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"

namespace Skills {

RR_REGISTER(EyeLine, Engine::Behaviour) {
    RR_FIELD(eyes);
}

void EyeLine::Start() {
    _eyeBlacks.clear();
    for (const auto& eye : eyes) {
        Engine::GameObject* go = eye.Get();
        Engine::Transform* pupil =
            go && go->transform().ChildCount() > 0 ? go->transform().GetChild(0) : nullptr;
        // An eye without a child still gets an empty entry, so that indices here keep matching
        // those in eyes.
        _eyeBlacks.emplace_back(pupil ? pupil->gameObject() : nullptr);
    }
}

void EyeLine::Update() {
    _time += Engine::Time::DeltaTime();
    const size_t n = eyes.size();
    const Engine::Vec2 span = Point2 - Point1;
    // Compares squared lengths: the row hides when the points are closer than about 0.00001 units.
    const bool shown = span.x * span.x + span.y * span.y >= 9.99999944e-11f;
    for (size_t i = 0; i < n; ++i) {
        Engine::GameObject* eye = eyes[i].Get();
        if (!eye) continue;
        if (eye->activeSelf() != shown) eye->SetActive(shown);
        const float fi = static_cast<float>(i);
        // Dividing by n leaves Point2 itself free: five eyes sit at 0, 0.2, 0.4, 0.6 and 0.8 of
        // the way. The bob repeats every 2 seconds.
        const Engine::Vec2 at = Point1 + span * (fi / static_cast<float>(n)) +
                                Engine::Vec2(0, 0.3f * std::cos(Engine::Mathf::Pi * (0.1f * fi + _time)));
        eye->transform().SetPosition(Engine::Vec3(at, 0));
        if (i >= _eyeBlacks.size()) continue;
        if (Engine::GameObject* pupil = _eyeBlacks[i].Get()) {
            const Engine::Vec2 look = Point2 - at;
            const float d = std::sqrt(look.x * look.x + look.y * look.y);
            // Puts the pupil 0.08 from the eye's centre towards Point2, or at the centre when the
            // distance is too small to divide by.
            const Engine::Vec2 local = d < 0.00001f ? Engine::Vec2(0, 0) : look * (0.08f / d);
            pupil->transform().SetLocalPosition(Engine::Vec3(local, 0));
        }
    }
}

}  // namespace Skills
