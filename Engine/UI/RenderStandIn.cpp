// Stands in for the drawing module while it is not part of the build (CMakeLists.txt only compiles
// this file when Engine/Render has no CMakeLists.txt): the interface's draw list, the headless screen
// size and the sprite and material types, so the interface builds and runs headless on its own.
#include "Engine/Core/Register.h"
#include "Engine/Render/CanvasDrawList.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Sprite.h"

namespace Engine {

RR_REGISTER(Sprite, Engine::Asset) {}
RR_REGISTER(Material, Engine::Asset) {}

namespace Render {
CanvasDrawList& UiDrawList() {
    static CanvasDrawList list;
    return list;
}
Vec2 ScreenSize() {
    return {960, 600};
}
}  // namespace Render

}  // namespace Engine
