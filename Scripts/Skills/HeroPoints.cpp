/*
 * Gives skills a ground point under the hero, or the hero's own position when it has no state
 * module.
 */
#include "Scripts/Skills/HeroPoints.h"

#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Skills::HeroPoints {

Engine::Vec2 BasePoint(const Character::ZombieCharacter& hero) {
    if (Character::CharacterStateController* states = hero.States()) return states->BasePoint();
    return hero.transform().Position().XY();
}

}  // namespace Skills::HeroPoints
