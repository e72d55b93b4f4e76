#pragma once
// Internal to the render module: packs rectangles into atlas pages, each placed as low as it
// fits on the outline of those placed before (tallest first).
#include <vector>

namespace Engine {

struct PackRect {
    int width = 0, height = 0;    // including any padding
    int page = -1, x = 0, y = 0;  // result: page, and position from the page's top-left
};

struct PackPage {
    int width = 0, height = 0;
};

// Packs every rectangle; pages are at most maxSize square, as narrow and low as their content allows
// (the page width that takes the least area), and a rectangle larger than that gets a page of its own
// size. Deterministic for the same input.
void PackAtlas(std::vector<PackRect>& rects, int maxSize, std::vector<PackPage>& pages);

}  // namespace Engine
