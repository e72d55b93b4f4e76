/*
 * Gathers a frame's quads, sorts them and merges neighbours into batches. The order is Begin, then
 * Add for each item with the returned vertices filled in, then Finish. Add reserves space in a
 * staging array in call order; Finish sorts small index records instead of the vertices, then
 * copies each item's vertices once to their final place. Begin already clears the parameters that
 * the last batches refer to, so those must be drawn before it.
 */
#include "Engine/Render/BatchBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

// Flipping the sign bit makes signed orders compare rightly as unsigned: -1 becomes 0x7FFFFFFF and
// 0 becomes 0x80000000, so -1 sorts first.
uint64_t MakeSortKey(int layer, int order) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(layer)) << 32) |
           (static_cast<uint32_t>(order) ^ 0x80000000u);
}

uint64_t MakeTieKey(float z, uint32_t sequence) {
    uint32_t bits;
    std::memcpy(&bits, &z, sizeof bits);
    // Float bits into an unsigned that grows with z, then turned round: larger z sorts first.
    uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    // The upper half is 0x407FFFFF for z = 1 and 0x7FFFFFFF for z = 0, so 1 comes first; equal
    // depths fall to the sequence.
    return (static_cast<uint64_t>(~ascending) << 32) | sequence;
}

SpriteVertex MakeVertex(float x, float y, float u, float v, Color c) {
    // Clamped first, as a value above 1 would not fit 16 bits; 0.5 becomes 32768.
    auto n = [](float f) { return static_cast<uint16_t>(std::lround(std::clamp(f, 0.f, 1.f) * 65535.f)); };
    return {x, y, u, v, n(c.r), n(c.g), n(c.b), n(c.a)};
}

void BatchBuilder::Begin() {
    _items.clear();
    _staging.clear();
    _params.clear();
}

SpriteVertex* BatchBuilder::Add(uint64_t sortKey, uint64_t tieKey, const Texture* texture,
                                const ShaderDef* shader, const ShaderParams* params, int quads) {
    uint32_t p = ~0u;
    if (params && shader && !shader->params.empty()) {
        p = static_cast<uint32_t>(_params.size());
        _params.push_back(*params);
    }
    uint32_t first = static_cast<uint32_t>(_staging.size());
    _items.push_back({sortKey, tieKey, texture, shader, p, first, static_cast<uint32_t>(quads)});
    _staging.resize(_staging.size() + static_cast<size_t>(quads) * 4);
    // Good only until the next Add, since growing _staging can move its memory.
    return _staging.data() + first;
}

void BatchBuilder::Finish() {
    _order.clear();
    for (uint32_t i = 0; i < _items.size(); ++i) _order.push_back({_items[i].sortKey, _items[i].tieKey, i});
    auto less = [](const Order& a, const Order& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.tieKey < b.tieKey;
    };
    // Callers usually add in last frame's order already: then checking is all the work.
    if (!std::is_sorted(_order.begin(), _order.end(), less)) std::sort(_order.begin(), _order.end(), less);

    _out.resize(_staging.size());
    _batches.clear();
    uint32_t quad = 0;
    for (const Order& o : _order) {
        const Item& it = _items[o.item];
        if (it.quadCount == 0) continue;
        std::memcpy(_out.data() + static_cast<size_t>(quad) * 4, _staging.data() + it.firstVertex,
                    sizeof(SpriteVertex) * 4 * it.quadCount);
        bool joins = false;
        if (!_batches.empty()) {
            const DrawBatch& b = _batches.back();
            // Equal indices also cover two items without parameters (~0u). Otherwise the values
            // are compared byte by byte, and the batch keeps its first item's index.
            joins = b.texture == it.texture && b.shader == it.shader &&
                    (b.params == it.params ||
                     (b.params != ~0u && it.params != ~0u &&
                      std::memcmp(&_params[b.params], &_params[it.params], sizeof(ShaderParams)) == 0));
        }
        if (joins)
            _batches.back().quadCount += it.quadCount;
        else
            _batches.push_back({it.texture, it.shader, it.params, quad, it.quadCount});
        quad += it.quadCount;
    }
    _out.resize(static_cast<size_t>(quad) * 4);
}

}  // namespace Engine
