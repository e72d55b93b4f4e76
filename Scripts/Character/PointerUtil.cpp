/*
 * Hit-tests the mouse position against the current interface; with no interface system the answer
 * is false.
 */
#include "Scripts/Character/PointerUtil.h"

#include "Engine/Input/Input.h"
#include "Engine/UI/UISystem.h"

namespace Character {

bool PointerUtil::IsPointerOverUIElement() {
    Engine::UISystem* ui = Engine::UISystem::Current();
    return ui && ui->HitTest(Engine::Input::MousePosition()) != nullptr;
}

}  // namespace Character
