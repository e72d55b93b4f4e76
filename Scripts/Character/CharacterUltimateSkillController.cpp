#include "Scripts/Character/CharacterUltimateSkillController.h"

#include "Engine/Core/Register.h"

namespace Character {

RR_REGISTER(CharacterUltimateSkillController, CharacterBehaviour) {
    RR_METHOD(SetNotCasting);
}

}  // namespace Character
