#include "Scripts/Character/CharacterWeaponSkillController.h"

#include "Engine/Core/Register.h"

namespace Character {

RR_REGISTER(CharacterWeaponSkillController, CharacterBehaviour) {}

}  // namespace Character
