#pragma once
// The chapter list: a chapter opens once every stage before it is done; each open chapter shows the
// brains earned in it.
#include "Engine/Core/Behaviour.h"

namespace UI {
class ChapterButton;
}

namespace Scenes {

class StoryModeScene : public Engine::Behaviour {
    RR_TYPE(StoryModeScene)
public:
    Engine::Ref<Engine::GameObject> chapterButtonContainer;

    static int GetObtainedBrainCount(const UI::ChapterButton& button);
    void OnClick_Back();

    void Start() override;
};

}  // namespace Scenes
