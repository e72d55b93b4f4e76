#pragma once
// The hero: the creature of the Zombie camp with mana, rage and nine modules on its own object. Modules
// reach each other and the hero only through the cached accessors here and in CharacterBehaviour.
#include "Engine/Core/Math.h"
#include "Scripts/Entities/Creature.h"

namespace Engine {
class SpriteRenderer;
}

namespace Character {

class CharacterMovementController;
class CharacterStateController;
class CharacterActionController;
class CharacterInputController;
class CharacterAnimationController;
class CharacterWeaponSkillController;
class CharacterUltimateSkillController;

class ZombieCharacter : public Entities::Creature {
    RR_TYPE(ZombieCharacter)
public:
    ZombieCharacter();

    float maxMana = 50;
    int maxJumps = 2;  // from the ground, the ground jump included
    // Where skills start and their effects appear, for a hero facing right and standing upright.
    Engine::Vec2 skillCastOffset;
    Engine::Vec2 skillEffectOffset;
    Engine::Ref<Engine::SpriteRenderer> weapon;

    // The hero of the scene: the one created last while enabled, else the first one found.
    static ZombieCharacter* Current();

    float Mana() const { return _mana; }
    void SetMana(float value);
    float Rage() const { return _rage; }
    void SetRage(float value);
    bool ShowWeapon() const;
    void SetShowWeapon(bool show);
    // Adds rage unless the ultimate skill is locked or being cast.
    void AddRageIfPossible(float value);

    float AttackAngle() const override;
    Engine::Vec2 SkillCastPoint() const override;
    Engine::Vec2 SkillEffectPoint() const override;

    CharacterMovementController* MovementModule() const;
    CharacterStateController* States() const;
    CharacterActionController* ActionModule() const;
    CharacterInputController* InputModule() const;
    CharacterAnimationController* AnimationModule() const;
    // The centre of the hero as drawn: CenterPoint, except under a rope, where the body is drawn
    // upside down, mirrored through the hero's position, below the rope the collider still runs on.
    Engine::Vec2 DrawnCenterPoint() const;
    CharacterWeaponSkillController* WeaponSkillModule() const;
    CharacterUltimateSkillController* UltimateSkillModule() const;

    void Awake() override;
    void Update() override;
    void OnInjury(float damage) override;
    void OnDeath() override;
    void FillTrace(Entities::CreatureTrace& out) const override;

private:
    // Mirrors skill offsets left when facing left and down while hanging under a rope.
    Engine::Vec2 SkillCastOffsetMultiply() const;

    float _mana = 0;
    float _rage = 0;
    mutable Engine::Ref<CharacterMovementController> _movement;
    mutable Engine::Ref<CharacterStateController> _state;
    mutable Engine::Ref<CharacterActionController> _action;
    mutable Engine::Ref<CharacterInputController> _input;
    mutable Engine::Ref<CharacterAnimationController> _animation;
    mutable Engine::Ref<CharacterWeaponSkillController> _weaponSkill;
    mutable Engine::Ref<CharacterUltimateSkillController> _ultimateSkill;
    static inline Engine::Ref<ZombieCharacter> _current;
};

}  // namespace Character
