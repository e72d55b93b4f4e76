#pragma once
// Base of objects that an ultimate skill copies under the hero and that live only while it runs: once
// the hero's rage is 0 they get OnSkillEnd and remove themselves.
#include "Engine/Core/Behaviour.h"

namespace Character {
class ZombieCharacter;
}

namespace Skills {

class UltimateSkillCaster : public Engine::Behaviour {
    RR_TYPE(UltimateSkillCaster)
public:
    void Awake() override;
    void Update() override;

protected:
    virtual void OnSkillEnd() = 0;
    Character::ZombieCharacter* Hero() const;

private:
    Engine::Ref<Character::ZombieCharacter> _character;  // found on its own object or a parent
    bool _ended = false;
};

}  // namespace Skills
