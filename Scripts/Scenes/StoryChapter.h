#pragma once
// One chapter of the story list: its theme's name and its stages in order; a stage not made yet is none.
#include <string>
#include <vector>

#include "Engine/Core/TypeMacros.h"

namespace Stage {
class StageAsset;
}

namespace Scenes {

struct StoryChapter {
    RR_STRUCT_TYPE(StoryChapter)

    std::string theme;
    std::vector<Stage::StageAsset*> stages;
};

}  // namespace Scenes
