/*
 * Each frame the bars read the current hero's values, so the hero has no need to report changes;
 * with no hero they keep their last look.
 */
#include "Scripts/UI/CharacterStatusBar.h"

#include "Engine/Core/Register.h"
#include "Engine/UI/Graphics.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace UI {

RR_REGISTER(CharacterStatusBar, Engine::Behaviour) {
    RR_FIELD(healthBar);
    RR_FIELD(manaBar);
    RR_FIELD(rageBar);
    RR_FIELD(rageBarBack);
    RR_FIELD(rageBarHighlightLine);
}

namespace {
// 30 of 120 gives 0.25; a maximum of 0 or less gives an empty bar instead of a division by zero.
float Ratio(float value, float max) {
    return max > 0 ? value / max : 0;
}
}  // namespace

void CharacterStatusBar::Update() {
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    if (!hero) return;
    if (Engine::UIImage* b = healthBar.Get()) b->SetFillAmount(Ratio(hero->Health(), hero->maxHealth));
    if (Engine::UIImage* b = manaBar.Get()) b->SetFillAmount(Ratio(hero->Mana(), hero->maxMana));
    Engine::UIImage* rage = rageBar.Get();
    if (!rage) return;
    rage->SetFillAmount(hero->Rage() / 100.f);
    if (Engine::UIImage* line = rageBarHighlightLine.Get()) line->SetFillAmount(rage->FillAmount() + 0.01f);
    const Character::CharacterUltimateSkillController* ultimate = hero->UltimateSkillModule();
    // The comparison is exact, so 99.9 rage still counts as not full. A running skill keeps the
    // fury picture even when the rage is below 100.
    const bool fury = hero->Rage() == 100.f || (ultimate && ultimate->IsCasting());
    const Engine::Sprite* picture = fury ? _skillIcoFury : _skillIco;
    // Without the skill's pictures the bar keeps the look the scene gave it.
    if (!picture) return;
    rage->sprite = picture;
    if (Engine::UIImage* back = rageBarBack.Get()) back->sprite = picture;
    if (Engine::UIImage* line = rageBarHighlightLine.Get()) line->sprite = picture;
}

}  // namespace UI
