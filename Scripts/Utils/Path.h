#pragma once
// A list of points walked one after another: the shot paths of the bosses.
#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Core/TypeMacros.h"

namespace Utils {

class Path {
    RR_STRUCT_TYPE(Path)
public:
    std::vector<Engine::Vec2> points;

    Path() = default;
    explicit Path(std::vector<Engine::Vec2> p) : points(std::move(p)) {}

    // Past the end it stays at the last point (and an empty path at the origin) rather than reading
    // outside the list.
    Engine::Vec2 CurrentPoint() const {
        if (points.empty()) return {};
        return points[static_cast<size_t>(std::min(_cursor, static_cast<int>(points.size()) - 1))];
    }
    void NextPoint() { ++_cursor; }
    bool ReachedEnd() const { return _cursor >= static_cast<int>(points.size()); }
    // Every point on a line of its own.
    std::string ToString() const;

private:
    int _cursor = 0;
};

}  // namespace Utils
