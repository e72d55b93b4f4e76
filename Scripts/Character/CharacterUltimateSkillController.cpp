/*
 * Runs the hero's ultimate as a private copy of its record, paid for with rage. CastUltimateSkill
 * makes the copy and starts it, Update drains rage and ends it, and a delayed call to
 * SetNotCasting closes the lock time. Two flags keep these phases apart: _finished stops the
 * updates, while _isCasting lasts until the lock is over.
 */
#include "Scripts/Character/CharacterUltimateSkillController.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Skills/UltimateSkillBase.h"
#include "Scripts/UI/CharacterStatusBar.h"
#include "Scripts/UI/UltimateSkillPanel.h"

namespace Character {

RR_REGISTER(CharacterUltimateSkillController, CharacterBehaviour) {
    RR_FIELD(skill);
    RR_METHOD(SetNotCasting);
}

// Defaulted here because the header only declares UltimateSkillBase, and unique_ptr needs the full
// type to delete it.
CharacterUltimateSkillController::CharacterUltimateSkillController() = default;
CharacterUltimateSkillController::~CharacterUltimateSkillController() = default;

void CharacterUltimateSkillController::Awake() {
    // Setting the skill to itself shows its pictures on the status bar.
    SetSkill(skill);
}

void CharacterUltimateSkillController::SetSkill(Skills::UltimateSkillBase* record) {
    skill = record;
    if (!skill) return;
    if (UI::CharacterStatusBar* bar = UI::CharacterStatusBar::Instance()) {
        bar->SetSkillIco(skill->ico);
        bar->SetSkillIcoFury(skill->furyIco);
    }
}

void CharacterUltimateSkillController::CastUltimateSkill() {
    if (!skill) return;
    _castingSkill = Engine::AssetDatabase::CopyRecord(*skill);
    _finished = false;
    _castingSkill->OnStart();
    _isCasting = true;
    if (UI::UltimateSkillPanel* panel = UI::UltimateSkillPanel::Instance()) {
        panel->SetSkillAvatar(_castingSkill->avatar);
        panel->SetSkillName(_castingSkill->name);
        panel->gameObject()->SetActive(true);
    }
}

void CharacterUltimateSkillController::RecastUltimateSkill() {
    if (_castingSkill) _castingSkill->OnRecast();
}

void CharacterUltimateSkillController::Update() {
    if (_finished || !_castingSkill) return;
    ZombieCharacter* hero = Character();
    if (!hero) return;
    _castingSkill->OnUpdate();
    hero->SetRage(hero->Rage() - _castingSkill->ragePerSecond * Engine::Time::DeltaTime());
    // SetRage clamps at 0, so the exact comparison is reached: 0.3 rage less 0.6 stores 0.
    if (hero->Rage() != 0) return;
    // Called before _finished is set, so CastingSkill still returns the copy during OnFinish.
    _castingSkill->OnFinish();
    _finished = true;
    // Until then no rage is gained and presses still reach the finished copy.
    Invoke<&CharacterUltimateSkillController::SetNotCasting>(_castingSkill->lockRageTimeAfterFinish);
}

}  // namespace Character
