#pragma once
// A leaf of the foliage: it sways while the hero is within 10 units, and the first brush of the hero
// shakes it loose a little (its box collider then goes, so one touch only). Leaves are spread at random
// over a light front layer and a darker back one, unless a leaf branch put them at the back first.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Features {

class Leaf : public Engine::Behaviour {
    RR_TYPE(Leaf)
public:
    static constexpr float RotateSpeed = 3;
    static constexpr float ShakeSpeed = 2.5f;
    static constexpr float SwayReach = 10;  // in x from the hero

    bool interactWithCharacter = true;            // 与玩家交互
    Engine::Ref<Engine::GameObject> touchEffect;  // 玩家接触效果
    bool randomizesLayerAndColor = true;          // 随机化渲染层和颜色
    float swingAmplitude = 1;                     // 摇摆幅度, degrees

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void SetToBack();

private:
    void Paint(const char* layer, float grey);

    float _initialRotate = 0;
    float _timeOffset = 0;
    float _shakeTime = 0;
    Engine::Vec3 _shakeVelocity;
    bool _isBack = false;
};

}  // namespace Features
