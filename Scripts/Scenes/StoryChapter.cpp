/*
 * Registers a chapter's theme and stages as fields of a plain struct.
 */
#include "Scripts/Scenes/StoryChapter.h"

#include "Engine/Core/Register.h"
#include "Scripts/Stage/StageAsset.h"

namespace Scenes {

RR_REGISTER_STRUCT(StoryChapter) {
    RR_FIELD(theme);
    RR_FIELD(stages);
}

}  // namespace Scenes
