#pragma once
// The base of every stage trigger: a box area placed along the course that acts when the hero runs into
// it. The base decides when a trigger fires (once or every time, from which side, at once or after a
// delay, or by itself on its first frame); a concrete trigger only says what firing does.
//
// Its scene object carries a rigid body and a box collider set as a trigger area.
#include <string>

#include "Engine/Core/Behaviour.h"

namespace Engine {
class BoxCollider2D;
class Collider2D;
}  // namespace Engine
namespace Character {
class ZombieCharacter;
}

namespace Triggers {

class TriggerBase : public Engine::Behaviour {
    RR_TYPE(TriggerBase)
public:
    enum class TriggerDirection : int { Both = 0, Left = 1, Right = 2 };

    bool triggerManyTimes = false;  // 可触发多次
    float delay = 0;                // seconds of scaled time between the entry and the action; 触发延迟
    TriggerDirection triggerDirection = TriggerDirection::Both;  // 可触发方向
    bool disableColliderAfterTrigger = false;                    // 触发后销毁碰撞体
    bool autoTrigger = false;  // fires on its first frame for the current hero, ignores contacts; 自动触发

    // True once the trigger has fired by contact (an automatic firing does not set it).
    bool Triggered() const { return _triggered; }

    // Data that would leave the trigger doing nothing, or the wrong thing, once it fires: false with the
    // field at fault and what is wrong, so the stage is refused when it loads rather than failing quietly
    // in the middle of a run.
    virtual bool CheckData(std::string& field, std::string& problem) const;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

protected:
    // What firing does, with the hero that entered (for an automatic trigger, the current hero).
    virtual void OnCharacterTrigger(Character::ZombieCharacter* character) = 0;

private:
    void Fire(Character::ZombieCharacter* character);
    Engine::Routine DelayedTrigger(Engine::Ref<Character::ZombieCharacter> character);

    Engine::Ref<Engine::BoxCollider2D> _collider;
    bool _triggered = false;
};

}  // namespace Triggers
