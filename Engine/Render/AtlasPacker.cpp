#include "Engine/Render/AtlasPacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Engine {

void PackShelves(std::vector<PackRect>& rects, int maxSize, std::vector<PackPage>& pages) {
    pages.clear();
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first keeps shelves tight; ties by width then input order, so the result is stable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (rects[a].height != rects[b].height) return rects[a].height > rects[b].height;
        return rects[a].width > rects[b].width;
    });

    long long area = 0;
    int widest = 0;
    for (size_t i : order) {
        const PackRect& r = rects[i];
        if (r.width > maxSize || r.height > maxSize) continue;
        area += static_cast<long long>(r.width) * r.height;
        widest = std::max(widest, r.width);
    }
    // A page about as wide as a square of the total area, a power of two, capped.
    int pageWidth = 64;
    while (pageWidth < maxSize && static_cast<long long>(pageWidth) * pageWidth < area * 5 / 4)
        pageWidth *= 2;
    pageWidth = std::min(maxSize, std::max(pageWidth, widest));

    int page = -1, shelfY = 0, shelfH = 0, cursorX = 0;
    for (size_t i : order) {
        PackRect& r = rects[i];
        if (r.width > maxSize || r.height > maxSize) {
            r.page = static_cast<int>(pages.size());
            r.x = r.y = 0;
            pages.push_back({r.width, r.height});
            continue;
        }
        if (page < 0 || cursorX + r.width > pageWidth) {
            shelfY += shelfH;  // new shelf
            shelfH = 0;
            cursorX = 0;
        }
        if (page < 0 || shelfY + r.height > maxSize) {
            page = static_cast<int>(pages.size());
            pages.push_back({pageWidth, 0});
            shelfY = shelfH = cursorX = 0;
        }
        r.page = page;
        r.x = cursorX;
        r.y = shelfY;
        cursorX += r.width;
        shelfH = std::max(shelfH, r.height);
        pages[page].height = std::max(pages[page].height, shelfY + shelfH);
    }
}

}  // namespace Engine
