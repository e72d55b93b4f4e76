#pragma once
// The simplest way to draw a set of quads with GL: one buffer, one draw call, one texture, no sorting
// and no parameters. The benchmark measures our renderer against it; nothing in the game uses it.
#include <vector>

#include "Engine/Render/BatchBuilder.h"

namespace Engine {

class Texture;

namespace BareBatch {
// Draws one frame of `vertices` (4 per quad) with `texture`, through a camera whose view is
// [minX, maxX] × [minY, maxY], presents it and waits until the GPU is done. False without a window.
bool DrawFrame(const std::vector<SpriteVertex>& vertices, Texture& texture, float minX, float minY,
               float maxX, float maxY);
// Waits until every GL command so far has finished (for fair timing of the normal path too).
void Finish();
}  // namespace BareBatch

}  // namespace Engine
