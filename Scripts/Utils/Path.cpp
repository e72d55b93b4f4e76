/*
 * Registers the points as the path's only field and writes them out as text.
 */
#include "Scripts/Utils/Path.h"

#include <cstdio>

#include "Engine/Core/Register.h"

namespace Utils {

RR_REGISTER_STRUCT(Path) {
    RR_FIELD(points);
}

std::string Path::ToString() const {
    std::string s;
    char buf[64];
    for (const Engine::Vec2& p : points) {
        // The point (1.5, -2) becomes (1.50, -2.00) and a line break.
        std::snprintf(buf, sizeof buf, "(%.2f, %.2f)\n", static_cast<double>(p.x), static_cast<double>(p.y));
        s += buf;
    }
    return s;
}

}  // namespace Utils
