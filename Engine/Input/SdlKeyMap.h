#pragma once
// Engine-internal: SDL's keys to our key codes.
#include <SDL.h>

#include "Engine/Input/KeyCode.h"

namespace Engine {

// By the key's symbol where the layout gives one we know (so a French keyboard's A is A), else by its
// position (letters on non-Latin layouts). None for keys we have no code for.
KeyCode KeyCodeFromSdl(SDL_Keycode sym, SDL_Scancode scancode);

}  // namespace Engine
