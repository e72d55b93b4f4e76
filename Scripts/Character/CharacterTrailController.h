#pragma once
// The hero's trail module: the afterimage left at a flip, an extra jump or a quick drop. The afterimage
// stays where it was left and fades out in 0.25 s.
#include "Engine/Core/Math.h"
#include "Scripts/Character/CharacterBehaviour.h"

namespace Engine {
class SpriteRenderer;
}  // namespace Engine

namespace Character {

class CharacterTrailController : public CharacterBehaviour {
    RR_TYPE(CharacterTrailController)
public:
    static constexpr float TrailScale = 4;

    Engine::Ref<Engine::SpriteRenderer> afterimage;
    Engine::Vec2 offset;  // drawing offset of the afterimage

    float AfterimageAlpha() const { return _afterimageAlpha; }
    void SpawnAfterimage();

    void Start() override;
    void FixedUpdate() override;

private:
    void ApplyAfterimageAlpha();

    float _afterimageAlpha = 0;
};

}  // namespace Character
