#pragma once
#include <array>

namespace Stage {

struct StageConstants {
    // Stages of each story chapter, in order.
    static constexpr std::array<int, 5> StageCountOfChapters = {7, 10, 10, 10, 10};
    // The id of the first stage of `chapter` (from 0).
    static constexpr int FirstStageOf(int chapter) {
        int id = 0;
        for (int c = 0; c < chapter && c < static_cast<int>(StageCountOfChapters.size()); ++c)
            id += StageCountOfChapters[c];
        return id;
    }
};

}  // namespace Stage
