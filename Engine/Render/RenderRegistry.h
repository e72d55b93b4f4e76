#pragma once
// Internal to the render module: the enabled renderers and cameras, in the order they were enabled.
#include <cstdint>
#include <vector>

namespace Engine {

class SpriteRenderer;
class Camera;

class RenderRegistry {
public:
    static RenderRegistry& Get();

    void Add(SpriteRenderer* r);
    void Remove(SpriteRenderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);

    const std::vector<SpriteRenderer*>& Renderers() const { return _renderers; }
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    // Bumped whenever the set of renderers changes.
    uint64_t Version() const { return _version; }
    uint32_t NextSequence() { return ++_sequence; }

private:
    std::vector<SpriteRenderer*> _renderers;
    std::vector<Camera*> _cameras;
    uint64_t _version = 0;
    uint32_t _sequence = 0;
};

}  // namespace Engine
