#pragma once
// Makes a background strip of a parallax layer endless: when the hero nears the end of what is laid, the
// newest set of pieces (the object's direct children) is copied one `length` further on, to the right or,
// with `reverse`, to the left. One set per frame at most; the strip only grows. Old sets stay: removing
// the previous set as the next is made would take away pieces still in view.
#include <vector>

#include "Engine/Core/Behaviour.h"

namespace Entities {
class GroundLayer;
}

namespace Features {

class GroundRecycle : public Engine::Behaviour {
    RR_TYPE(GroundRecycle)
public:
    static constexpr float PreCreateDistance = 40;

    float length = 0;  // of one piece set: the distance between a set and its copy
    bool reverse = false;

    void Start() override;
    void Update() override;
    // Removes the set that was newest before the current one.
    void DestroyLastGround();

    float Right() const { return _right; }
    float Left() const { return _left; }

private:
    void MakeNextSet(float dx);

    Engine::Ref<Entities::GroundLayer> _groundLayer;
    std::vector<Engine::Ref<Engine::GameObject>> _groundObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _lastGroundObjects;
    float _right = 0, _left = 0;
};

}  // namespace Features
