#pragma once
// The story's chapters and the stage records that exist for them (Records/StoryList.json). The chapter
// scene makes one stage button per stage the chapter counts; buttons beyond the list or without a record
// stay locked.
#include <string>
#include <vector>

#include "Engine/Data/Asset.h"
#include "Scripts/Scenes/StoryChapter.h"

namespace Scenes {

class StoryList : public Engine::Record {
    RR_TYPE(StoryList)
public:
    std::vector<StoryChapter> chapters;

    // The record of stage `index` (from 0) of `chapter` (from 0), or none.
    Stage::StageAsset* StageAt(int chapter, int index) const;
    // Every listed stage must sit where its id says and every chapter within its stage count; false with
    // a message naming the file and the field of the first fault.
    bool Validate(std::string& error) const;
};

}  // namespace Scenes
