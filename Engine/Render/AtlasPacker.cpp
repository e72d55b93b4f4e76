#include "Engine/Render/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace Engine {

namespace {

// The top outline of what is placed on a page: runs of columns with the height filled below them.
struct Skyline {
    struct Run {
        int x, width, y;
    };
    std::vector<Run> runs;
    int width = 0;

    explicit Skyline(int w) : runs{{0, w, 0}}, width(w) {}

    // Lowest spot (then leftmost) where a w × h rectangle rests on the outline without going past
    // `maxHeight`: the run it starts at and its top, or false.
    bool Find(int w, int h, int maxHeight, size_t& at, int& top) const {
        bool found = false;
        for (size_t i = 0; i < runs.size() && runs[i].x + w <= width; ++i) {
            int y = 0, end = runs[i].x + w;
            for (size_t j = i; j < runs.size() && runs[j].x < end; ++j) y = std::max(y, runs[j].y);
            if (y + h > maxHeight) continue;
            if (!found || y < top) {
                found = true;
                at = i;
                top = y;
            }
        }
        return found;
    }

    void Place(size_t at, int w, int top) {
        int x = runs[at].x, end = x + w;
        // Runs wholly under the rectangle go; one it covers in part keeps its right part.
        size_t j = at;
        while (j < runs.size() && runs[j].x + runs[j].width <= end) ++j;
        if (j < runs.size() && runs[j].x < end) {
            runs[j].width -= end - runs[j].x;
            runs[j].x = end;
        }
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(at),
                   runs.begin() + static_cast<std::ptrdiff_t>(j));
        runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(at), Run{x, w, top});
        // Neighbours of one height are one run, so the search stays short.
        for (size_t k = 0; k + 1 < runs.size();) {
            if (runs[k].y == runs[k + 1].y) {
                runs[k].width += runs[k + 1].width;
                runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(k) + 1);
            } else {
                ++k;
            }
        }
    }
};

// Packs the rectangles in `order` on pages `pageWidth` wide; the pages' total area.
long long PackAtWidth(std::vector<PackRect>& rects, const std::vector<size_t>& order, int pageWidth,
                      int maxSize, std::vector<PackPage>& pages) {
    pages.clear();
    std::vector<Skyline> lines;
    long long area = 0;
    for (size_t i : order) {
        PackRect& r = rects[i];
        if (r.width > maxSize || r.height > maxSize) {
            r.page = static_cast<int>(pages.size());
            r.x = r.y = 0;
            pages.push_back({r.width, r.height});
            lines.emplace_back(0);  // nothing else goes there
            continue;
        }
        // The first page it fits on, else a new one.
        size_t at = 0;
        int top = 0;
        size_t p = 0;
        for (; p < lines.size(); ++p)
            if (lines[p].width > 0 && lines[p].Find(r.width, r.height, maxSize, at, top)) break;
        if (p == lines.size()) {
            lines.emplace_back(pageWidth);
            pages.push_back({pageWidth, 0});
            lines[p].Find(r.width, r.height, maxSize, at, top);
        }
        r.page = static_cast<int>(p);
        r.x = lines[p].runs[at].x;
        r.y = top;
        lines[p].Place(at, r.width, top + r.height);
        pages[p].height = std::max(pages[p].height, top + r.height);
    }
    // A page as wide as what is on it.
    for (size_t p = 0; p < pages.size(); ++p) {
        if (lines[p].width == 0) {
            area += static_cast<long long>(pages[p].width) * pages[p].height;
            continue;
        }
        int used = 0;
        for (const Skyline::Run& run : lines[p].runs)
            if (run.y > 0) used = run.x + run.width;
        pages[p].width = used;
        area += static_cast<long long>(pages[p].width) * pages[p].height;
    }
    return area;
}

}  // namespace

void PackAtlas(std::vector<PackRect>& rects, int maxSize, std::vector<PackPage>& pages) {
    pages.clear();
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first keeps the outline flat; ties by width then input order, so the result is stable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (rects[a].height != rects[b].height) return rects[a].height > rects[b].height;
        return rects[a].width > rects[b].width;
    });
    int widest = 0;
    for (const PackRect& r : rects)
        if (r.width <= maxSize && r.height <= maxSize) widest = std::max(widest, r.width);
    // Page widths from the widest picture up to the largest page, in steps of 64 texels: the one
    // whose pages take the least memory wins (the narrower on a tie).
    long long best = -1;
    int bestWidth = 0;
    std::vector<PackPage> tried;
    for (int w = std::max(widest, 64); w <= maxSize; w = std::min(maxSize, (w / 64 + 1) * 64)) {
        long long area = PackAtWidth(rects, order, w, maxSize, tried);
        if (best < 0 || area < best) {
            best = area;
            bestWidth = w;
        }
        if (w == maxSize) break;
    }
    if (best < 0) bestWidth = maxSize;
    PackAtWidth(rects, order, bestWidth, maxSize, pages);
}

}  // namespace Engine
