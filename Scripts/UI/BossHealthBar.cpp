/*
 * Runs a boss bar through three phases: a short wait, a one-second fill from empty to full, then
 * tracking of the boss's health. While tracking, the secondary bar trails behind the main one.
 */
#include "Scripts/UI/BossHealthBar.h"

#include <algorithm>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Text.h"
#include "Scripts/Entities/Boss.h"

namespace UI {

RR_REGISTER(BossHealthBar, Engine::Behaviour) {
    RR_FIELD(textName);
    RR_FIELD(healthBar);
    RR_FIELD(secondaryHealthBar);
}

Entities::Boss* BossHealthBar::Boss() const {
    return _boss.Get();
}

void BossHealthBar::SetBoss(Entities::Boss* boss) {
    _boss = boss;
    if (Engine::UIText* t = textName.Get()) t->SetText(boss ? boss->name : std::string());
}

// Resetting both timers replays the wait and the fill each time the bar is enabled.
void BossHealthBar::OnEnable() {
    SingleBehaviour::OnEnable();
    _animationTime = 0.75f;
    _progressIncreaseTime = 1;
}

void BossHealthBar::Update() {
    const float dt = Engine::Time::DeltaTime();
    Engine::UIImage* health = healthBar.Get();
    Engine::UIImage* trail = secondaryHealthBar.Get();
    if (_animationTime > 0) {
        _animationTime -= dt;
        return;
    }
    if (_progressIncreaseTime > 0) {
        _progressIncreaseTime -= dt;
        const float fill = 1 - _progressIncreaseTime;
        if (health) health->SetFillAmount(fill);
        if (trail) trail->SetFillAmount(fill);
        return;
    }
    Entities::Boss* boss = _boss.Get();
    if (!boss || !health || !trail) return;
    health->fillAmount = boss->maxHealth > 0 ? boss->Health() / boss->maxHealth : 0;
    const float gap = trail->fillAmount - health->fillAmount;
    // The trail closes at twice the gap per second: a gap of 0.3 gives 0.6 per second. The floor
    // of 0.03 keeps small gaps closing and also sets the pace when health rises.
    const float step = dt * std::max(2 * gap, 0.03f);
    trail->fillAmount =
        std::abs(gap) <= step ? health->fillAmount : trail->fillAmount + (gap > 0 ? -step : step);
    // Exact zero is reachable because the trail snaps to the health value once within a step.
    if (trail->fillAmount == 0) gameObject()->SetActive(false);
}

}  // namespace UI
