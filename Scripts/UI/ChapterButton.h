#pragma once
// A chapter button of the story-mode scene with the brains earned in the chapter.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class UIText;
}

namespace UI {

class ChapterButton : public Engine::Behaviour {
    RR_TYPE(ChapterButton)
public:
    int chapterId = 0;  // from 0
    Engine::Ref<Engine::UIText> textBrainCount;
    // Shown while the chapter is locked.
    Engine::Ref<Engine::GameObject> lockMark;
    // What opens the chapter, on the lock mark.
    Engine::Ref<Engine::UIText> lockText;

    int StageCount() const;
    // The id of the chapter's first stage.
    int FirstStage() const;
    // Shows "obtained/most" brains.
    void SetObtainedBrainCount(int count);
    void SetClickable(bool clickable);

    void OnClick_EnterChapter();
};

}  // namespace UI
