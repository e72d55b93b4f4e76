/*
 * Copies a template into the world when fired. The place comes from GetSpawnPosition, which picks
 * a base point by type, and the configured offset is added to it. The copy takes the template's
 * rotation and may then be attached to the hero.
 */
#include "Scripts/Triggers/SpawnObjectTrigger.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Triggers/TriggerDataCheck.h"

namespace Triggers {

using SpawnPositionType = SpawnObjectTrigger::SpawnPositionType;
RR_ENUM_NAMES(SpawnPositionType,
              {{"Character", 0}, {"Self", 1}, {"CharacterX", 2}, {"CharacterY", 3}, {"Transform", 4}});

RR_REGISTER(SpawnObjectTrigger, TriggerBase) {
    RR_FIELD(spawnObject);
    RR_FIELD(spawnPositionType);
    RR_FIELD(targetTransform);
    RR_FIELD(spawnToCharacter);
    RR_FIELD(offset);
}

// The target object is demanded only for the Transform type; the other types never read it.
bool SpawnObjectTrigger::CheckData(std::string& field, std::string& problem) const {
    if (!CheckSet(spawnObject, "spawnObject", "a template to copy", field, problem)) return false;
    if (spawnPositionType != SpawnPositionType::Transform) return true;
    return CheckSet(targetTransform, "targetTransform", "the object that gives the place (\"Transform\")",
                    field, problem);
}

// Works in x and y only. CharacterX and CharacterY take one axis from the hero and the other from
// the trigger: with the hero at (12, 3) and the trigger at (40, 7) they give (12, 7) and (40, 3).
// A missing hero counts as a default vector.
Engine::Vec2 SpawnObjectTrigger::GetSpawnPosition(Character::ZombieCharacter* character) const {
    const Engine::Vec2 hero = character ? character->transform().Position().XY() : Engine::Vec2{};
    const Engine::Vec2 self = transform().Position().XY();
    switch (spawnPositionType) {
        case SpawnPositionType::Character:
            return hero;
        case SpawnPositionType::Self:
            // Self is the template's own place, not the trigger's.
            return spawnObject ? spawnObject->transform().Position().XY() : Engine::Vec2{};
        case SpawnPositionType::CharacterX:
            return {hero.x, self.y};
        case SpawnPositionType::CharacterY:
            return {self.x, hero.y};
        case SpawnPositionType::Transform:
            return targetTransform ? targetTransform->transform().Position().XY() : Engine::Vec2{};
    }
    return {};
}

void SpawnObjectTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    Engine::GameObject* original = spawnObject.Get();
    if (!original) return;
    const Engine::Vec2 at = GetSpawnPosition(character) + offset;
    Engine::GameObject* copy =
        gameObject()->world()->Instantiate(*original, Engine::Vec3(at, 0), original->transform().Rotation());
    // Attached only after it has been placed; without a hero the copy stays free in the world.
    if (spawnToCharacter && character) copy->transform().SetParent(&character->transform(), true);
}

}  // namespace Triggers
