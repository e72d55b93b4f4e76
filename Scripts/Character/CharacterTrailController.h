#pragma once
// The hero's trail module. While the hero dives or bounces, each trail shows the hero's picture where the
// hero was one, two, ... physics steps ago; a flip, an extra jump or a quick drop leaves an afterimage
// that stays where it was left and fades out in 0.25 s. The trails and the afterimage copy the body's
// current picture (its sprite and turn) instead of a rendered snapshot.
#include <vector>

#include "Engine/Core/Math.h"
#include "Scripts/Character/CharacterBehaviour.h"

namespace VisualEffects {
class Trail;
}

namespace Character {

class CharacterTrailController : public CharacterBehaviour {
    RR_TYPE(CharacterTrailController)
public:
    std::vector<Engine::Ref<VisualEffects::Trail>> trails;
    Engine::Ref<VisualEffects::Trail> afterimage;
    Engine::Vec2 offset;  // drawing offset added to every trail and the afterimage

    float AfterimageAlpha() const { return _afterimageAlpha; }
    void SpawnAfterimage();

    void Start() override;
    void FixedUpdate() override;

private:
    void CopyPicture(VisualEffects::Trail& to) const;

    std::vector<Engine::Vec2> _lastPositions;
    float _afterimageAlpha = 0;
};

}  // namespace Character
