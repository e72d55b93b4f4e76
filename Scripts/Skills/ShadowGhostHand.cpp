/*
 * Drives the hand through two states held in _thrown: returning to or resting on the hero, and
 * thrown ahead of it. OnRecast switches the state and OnUpdate moves the hand accordingly, then
 * passes both ends of the row to the EyeLine. OnFinish removes the hand and the eyes, and the
 * empty hand reference is what turns later calls into no-ops.
 */
#include "Scripts/Skills/ShadowGhostHand.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Skills/EyeLine.h"
#include "Scripts/Skills/HeroPoints.h"
#include "Scripts/Utils/MoveUtil.h"

namespace Skills {

RR_REGISTER(ShadowGhostHand, UltimateSkillBase) {
    RR_FIELD(handWheel);
    RR_FIELD(eyeLine);
    RR_FIELD(handBomb);
}

using Character::ZombieCharacter;

EyeLine* ShadowGhostHand::Eyes() const {
    return _eyeLine.Get();
}

void ShadowGhostHand::OnStart() {
    ZombieCharacter* hero = ZombieCharacter::Current();
    if (!hero) return;
    Engine::World* world = hero->gameObject()->world();
    if (Engine::GameObject* tpl = handWheel.Get())
        _handWheel = world->Instantiate(*tpl, Engine::Vec3(hero->CenterPoint(), 0), 0);
    if (Engine::GameObject* tpl = eyeLine.Get())
        _eyeLine = world->Instantiate(*tpl, Engine::Vec3(0, 0, 0), 0)->GetComponent<EyeLine>();
    // Sets the end points at once, so the row doesn't wait for the first OnUpdate to get them.
    UpdateEyes();
}

void ShadowGhostHand::UpdateEyes() {
    ZombieCharacter* hero = ZombieCharacter::Current();
    EyeLine* eyes = _eyeLine.Get();
    Engine::GameObject* hand = _handWheel.Get();
    if (!hero || !eyes || !hand) return;
    eyes->Point1 = hero->CenterPoint();
    eyes->Point2 = hand->transform().Position().XY();
}

void ShadowGhostHand::OnUpdate() {
    ZombieCharacter* hero = ZombieCharacter::Current();
    Engine::GameObject* hand = _handWheel.Get();
    if (!hero || !hand) return;
    const float step = WheelMoveSpeed * Engine::Time::DeltaTime();
    if (_thrown) {
        // The move happens in the hero's frame: the offset approaches (8, target height) at 15
        // units per second, and adding the current base point carries the hand along with the run.
        _wheelRelativePosition = Utils::MoveUtil::MoveTowards(
            _wheelRelativePosition, Engine::Vec2(MaxWheelX, _targetWheelRelativeY), step);
        hand->transform().SetPosition(Engine::Vec3(HeroPoints::BasePoint(*hero) + _wheelRelativePosition, 0));
    } else {
        const Engine::Vec2 center = hero->CenterPoint();
        Engine::Vec2 at = Utils::MoveUtil::MoveTowards(hand->transform().Position().XY(), center, step);
        // A hand left behind snaps back onto the hero.
        if (at.x < center.x) at = center;
        hand->transform().SetPosition(Engine::Vec3(at, 0));
    }
    UpdateEyes();
}

void ShadowGhostHand::OnRecast() {
    ZombieCharacter* hero = ZombieCharacter::Current();
    Engine::GameObject* hand = _handWheel.Get();
    if (!hand || !hero) return;
    const Engine::Vec2 at = hand->transform().Position().XY();
    const Engine::Vec2 fromHero = at - hero->CenterPoint();
    // Compares squares, so the hand must be within 0.3 units of the hero's centre. During a return
    // from further away a recast leaves _thrown false and the hand keeps coming.
    if (!_thrown &&
        fromHero.x * fromHero.x + fromHero.y * fromHero.y < ThrowableDistance * ThrowableDistance) {
        const Engine::Vec2 base = HeroPoints::BasePoint(*hero);
        _thrown = true;
        // Storing the current offset starts the throw where the hand is, without a jump.
        _wheelRelativePosition = at - base;
        // Fixed at the throw: a hero 1.5 above its base point sends the hand to 1.5 above the
        // base, even after the hero lands.
        _targetWheelRelativeY = hero->transform().Position().y - base.y;
        return;
    }
    _thrown = false;
}

void ShadowGhostHand::OnFinish() {
    ZombieCharacter* hero = ZombieCharacter::Current();
    Engine::World* world = Engine::World::Current();
    // Uses the current world rather than the hero's, so the hand and eyes are removed even when
    // the hero is gone; just the bomb needs the hero.
    if (!world) return;
    if (Engine::GameObject* hand = _handWheel.Get()) world->Destroy(hand);
    if (EyeLine* eyes = _eyeLine.Get()) world->Destroy(eyes->gameObject());
    _handWheel = nullptr;
    if (!hero) return;
    if (Engine::GameObject* tpl = handBomb.Get())
        world->Instantiate(*tpl, Engine::Vec3(HeroPoints::BasePoint(*hero) + HandBombSpawnPosition, 0), 0);
}

}  // namespace Skills
