/*
 * Links four buttons to the current hero's input module. Start finds the module once and binds
 * each press to one of its commands; Update then reads its locks and icon states every frame. If
 * Start finds no hero or module, nothing is bound and Update returns early from then on.
 */
#include "Scripts/UI/AbilityButtonController.h"

#include "Engine/Core/Register.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Graphics.h"
#include "Scripts/Character/CharacterInputController.h"
#include "Scripts/Character/CharacterWeaponSkillController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/UI/InstantButton.h"

namespace UI {

RR_REGISTER(AbilityButtonController, Engine::Behaviour) {
    RR_FIELD(diveButton);
    RR_FIELD(jumpButton);
    RR_FIELD(weaponSkillButton);
    RR_FIELD(ultimateSkillButton);
    RR_FIELD(diveButtonIcoImage);
    RR_FIELD(jumpButtonIcoImage);
    RR_FIELD(spriteJump);
    RR_FIELD(spriteSlide);
    RR_FIELD(spriteUp);
    RR_FIELD(spriteDown);
}

namespace {
// Update calls this every frame, so the object is switched only when its state really differs. An
// unset button is ignored.
void SetActive(const Engine::Ref<InstantButton>& button, bool on) {
    if (InstantButton* b = button.Get())
        if (b->gameObject()->activeSelf() != on) b->gameObject()->SetActive(on);
}
}  // namespace

void AbilityButtonController::Awake() {
    // On the desktop the keyboard serves jumping and diving.
    if (!Engine::Input::IsMobilePlatform()) {
        SetActive(diveButton, false);
        SetActive(jumpButton, false);
    }
}

void AbilityButtonController::Start() {
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    Character::CharacterInputController* input = hero ? hero->InputModule() : nullptr;
    _inputController = input;
    if (!input) return;
    Engine::Ref<Character::CharacterInputController> ref = input;
    // Takes the command as a member function pointer, so one helper serves all four buttons. It
    // borrows the reference only during Start, while the listener below copies it, because the
    // listener outlives this call.
    auto bind = [&ref](const Engine::Ref<InstantButton>& button,
                       void (Character::CharacterInputController::*command)()) {
        if (InstantButton* b = button.Get())
            b->onClick.AddListener([ref, command] {
                // Looked up at each press: once the input module is gone, a press does nothing.
                if (Character::CharacterInputController* c = ref.Get()) (c->*command)();
            });
    };
    bind(diveButton, &Character::CharacterInputController::CommandDive);
    bind(jumpButton, &Character::CharacterInputController::CommandJump);
    bind(weaponSkillButton, &Character::CharacterInputController::CommandWeaponSkill);
    bind(ultimateSkillButton, &Character::CharacterInputController::CommandUltimateSkill);
}

void AbilityButtonController::Update() {
    Character::CharacterInputController* input = _inputController.Get();
    if (!input) return;
    // A hero without a weapon has nothing to cast: its button shows the lock too.
    if (InstantButton* b = weaponSkillButton.Get()) {
        const Character::CharacterWeaponSkillController* weapon = input->WeaponSkillController();
        b->SetLocked(input->WeaponSkillLocked || !weapon || !weapon->HasSkill());
    }
    if (InstantButton* b = ultimateSkillButton.Get()) b->SetLocked(input->UltimateSkillLocked);
    // On the desktop the dive and jump buttons stay hidden as Awake left them; going on would show
    // them again whenever they are unlocked.
    if (!Engine::Input::IsMobilePlatform()) return;
    SetActive(diveButton, !input->DiveLocked);
    SetActive(jumpButton, !input->JumpLocked);
    // The sprite is chosen afresh each frame, so the icon reverts by itself when the input module
    // stops asking for the arrow.
    if (Engine::UIImage* icon = diveButtonIcoImage.Get())
        icon->sprite = input->ShowDownIcon() ? spriteDown : spriteSlide;
    if (Engine::UIImage* icon = jumpButtonIcoImage.Get())
        icon->sprite = input->ShowUpIcon() ? spriteUp : spriteJump;
}

}  // namespace UI
