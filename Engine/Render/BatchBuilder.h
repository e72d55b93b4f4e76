#pragma once
// Turns a frame's sprites into as few draws as possible, without GL (so it can be tested alone).
//
// Items are added in any order, each with its quads already in world (or screen) coordinates. Finish
// orders them back to front by (sortKey, tieKey) and lays their vertices into one array; consecutive
// items that share texture, shader and shader parameter values become one batch (one draw call).
// Capacities grow to the largest frame seen and then stay: a steady frame allocates nothing.
#include <cstdint>
#include <vector>

#include "Engine/Render/ShaderLibrary.h"

namespace Engine {

class Texture;

struct SpriteVertex {
    float x, y, u, v;
    uint16_t r, g, b, a;  // normalised: 0.5 survives exactly enough for the HSV tint's neutral
};

struct DrawBatch {
    const Texture* texture;
    const ShaderDef* shader;
    uint32_t params;     // index into Params()
    uint32_t firstQuad;  // into Vertices() / 4
    uint32_t quadCount;
};

// Sort keys: layer, then order, then depth (farther first), then a sequence number for a stable tie.
uint64_t MakeSortKey(int layer, int order);
uint64_t MakeTieKey(float z, uint32_t sequence);

SpriteVertex MakeVertex(float x, float y, float u, float v, Color c);

class BatchBuilder {
public:
    void Begin();
    // Reserves `quads` quads (4 vertices each, bottom-left, bottom-right, top-right, top-left) for one
    // item and returns them to be filled. `params` may be null for shaders without parameters.
    SpriteVertex* Add(uint64_t sortKey, uint64_t tieKey, const Texture* texture, const ShaderDef* shader,
                      const ShaderParams* params, int quads);
    void Finish();

    const std::vector<SpriteVertex>& Vertices() const { return _out; }
    const std::vector<DrawBatch>& Batches() const { return _batches; }
    const ShaderParams& Params(uint32_t i) const { return _params[i]; }
    size_t ItemCount() const { return _items.size(); }
    size_t QuadCount() const { return _out.size() / 4; }

private:
    struct Item {
        uint64_t sortKey, tieKey;
        const Texture* texture;
        const ShaderDef* shader;
        uint32_t params;  // ~0u: none
        uint32_t firstVertex, quadCount;
    };
    struct Order {
        uint64_t sortKey, tieKey;
        uint32_t item;
    };
    std::vector<Item> _items;
    std::vector<Order> _order;
    std::vector<SpriteVertex> _staging, _out;
    std::vector<ShaderParams> _params;
    std::vector<DrawBatch> _batches;
};

}  // namespace Engine
