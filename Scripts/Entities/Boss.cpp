/*
 * Keeps the gaming manager's boss count in step with one boss's life and mirrors its skill points
 * to the way it faces. Start adds the boss and OnDeath takes it off; the _counted flag they share
 * ensures it is added once, whichever runs first.
 */
#include "Scripts/Entities/Boss.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/UI/BossHealthBar.h"

namespace Entities {

RR_REGISTER(Boss, Creature) {
    RR_FIELD(skillCastPoint);
    RR_FIELD(skillEffectPoint);
    RR_FIELD(useHealthBar);
    RR_FIELD(deathSound);
    RR_FIELD(onDeath);
}

using Engine::Vec2;

float Boss::AttackAngle() const {
    return transform().LocalScale().x > 0 ? 180.f : 0.f;
}

Vec2 Boss::DirectionMulti() const {
    return transform().LocalScale().x < 0 ? Vec2{1, 1} : Vec2{-1, 1};
}

Vec2 Boss::SkillCastPoint() const {
    Vec2 d = DirectionMulti();
    // A boss at x 10 facing left with a cast point of (2, 1) has the multiplier (-1, 1), so the
    // skill starts at x 8, one unit above its position.
    return transform().Position().XY() + Vec2{skillCastPoint.x * d.x, skillCastPoint.y * d.y};
}

Vec2 Boss::SkillEffectPoint() const {
    Vec2 d = DirectionMulti();
    return transform().Position().XY() + Vec2{skillEffectPoint.x * d.x, skillEffectPoint.y * d.y};
}

void Boss::BindHealthBar() {
    UI::BossHealthBar* bar = UI::BossHealthBar::Instance();
    if (!bar) return;
    // Bound before activation, so the bar already has its boss when it becomes active.
    bar->SetBoss(this);
    bar->gameObject()->SetActive(true);
}

void Boss::Start() {
    // A boss killed before its first frame has already counted itself in and out.
    if (_counted || !IsAlive()) return;
    if (useHealthBar) BindHealthBar();
    if (Core::GamingManager* gm = Core::GamingManager::Instance()) gm->AddBoss();
    _counted = true;
}

void Boss::OnDeath() {
    if (deathSound)
        if (Core::AudioManager* audio = Core::AudioManager::Instance())
            audio->PlaySound(deathSound, transform().Position(), 1, false, 0);
    if (Core::GamingManager* gm = Core::GamingManager::Instance()) {
        // Killed before its first frame: it appeared all the same, and the stage is won by its death.
        if (!_counted) gm->AddBoss();
        gm->SetRemainingBossCount(gm->RemainingBossCount() - 1);
    }
    // Set even without a manager, so a Start that comes after the death adds nothing.
    _counted = true;
    // Stopped before the event, so a routine that an onDeath listener starts on this boss is not
    // cut off.
    StopAllRoutines();
    onDeath.Invoke();
}

}  // namespace Entities
