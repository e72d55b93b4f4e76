/*
 * Looks up stage records by chapter and position, and checks that the list agrees with
 * StageConstants. ChapterScene runs Validate first and drops the whole list if it fails, so
 * StageAt is then used on a list whose positions and ids match.
 */
#include "Scripts/Scenes/StoryList.h"

#include "Engine/Core/Register.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/Stage/StageConstants.h"

namespace Scenes {

RR_REGISTER(StoryList, Engine::Record) {
    RR_FIELD(chapters);
}

using Stage::StageConstants;

// None is returned alike for a chapter out of range, an index past the listed stages and an empty
// entry.
Stage::StageAsset* StoryList::StageAt(int chapter, int index) const {
    if (chapter < 0 || chapter >= static_cast<int>(chapters.size()) || index < 0) return nullptr;
    const auto& stages = chapters[static_cast<size_t>(chapter)].stages;
    return index < static_cast<int>(stages.size()) ? stages[static_cast<size_t>(index)] : nullptr;
}

// A list shorter than the story passes, as do empty entries; only excess or misplaced stages are
// faults.
bool StoryList::Validate(std::string& error) const {
    const std::string file = "Records/StoryList.json";
    const int chapterCount = static_cast<int>(StageConstants::StageCountOfChapters.size());
    // Must come before the loop, which uses the chapter number as an index into
    // StageCountOfChapters.
    if (static_cast<int>(chapters.size()) > chapterCount) {
        error = file + ": field \"chapters\": the story has " + std::to_string(chapterCount) +
                " chapters, not " + std::to_string(chapters.size());
        return false;
    }
    for (int c = 0; c < static_cast<int>(chapters.size()); ++c) {
        const auto& stages = chapters[static_cast<size_t>(c)].stages;
        const std::string field = "chapters[" + std::to_string(c) + "].stages";
        const int count = StageConstants::StageCountOfChapters[static_cast<size_t>(c)];
        if (static_cast<int>(stages.size()) > count) {
            error = file + ": field \"" + field + "\": chapter " + std::to_string(c + 1) + " has " +
                    std::to_string(count) + " stages, not " + std::to_string(stages.size());
            return false;
        }
        for (int i = 0; i < static_cast<int>(stages.size()); ++i) {
            const Stage::StageAsset* s = stages[static_cast<size_t>(i)];
            // If chapter 1 starts at id 10, its entry 2 must have id 12.
            const int expected = StageConstants::FirstStageOf(c) + i;
            if (s && s->id != expected) {
                error = file + ": field \"" + field + "[" + std::to_string(i) + "]\": stage \"" + s->name +
                        "\" has id " + std::to_string(s->id) + " but stands where id " +
                        std::to_string(expected) + " belongs";
                return false;
            }
        }
    }
    return true;
}

}  // namespace Scenes
