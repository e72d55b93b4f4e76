#pragma once
// Makes a copy of a template at a place tied to the hero, to the trigger or to another object, plus an
// offset; with `spawnToCharacter` the copy then moves with the hero.
#include "Engine/Core/Math.h"
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class SpawnObjectTrigger : public TriggerBase {
    RR_TYPE(SpawnObjectTrigger)
public:
    enum class SpawnPositionType : int {
        Character = 0,
        Self = 1,
        CharacterX = 2,
        CharacterY = 3,
        Transform = 4
    };

    Engine::Ref<Engine::GameObject> spawnObject;                         // 产生的物体
    SpawnPositionType spawnPositionType = SpawnPositionType::Character;  // 产生坐标类型
    Engine::Ref<Engine::GameObject> targetTransform;                     // 产生坐标定位体 (Transform)
    bool spawnToCharacter = false;                                       // 产生到玩家上
    Engine::Vec2 offset;                                                 // 产生偏移

    bool CheckData(std::string& field, std::string& problem) const override;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;

private:
    Engine::Vec2 GetSpawnPosition(Character::ZombieCharacter* character) const;
};

}  // namespace Triggers
