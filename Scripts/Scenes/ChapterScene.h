#pragma once
// The stages of one chapter: the selected chapter's buttons in the scroll view, its brains and its title.
// Completed stages and the next one can be opened; stages not made yet stay locked.
#include <array>
#include <string_view>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Engine {
class RectTransform;
class ScrollView;
class UIText;
}  // namespace Engine

namespace Scenes {

class StoryList;

class ChapterScene : public Engine::Behaviour {
    RR_TYPE(ChapterScene)
public:
    static constexpr std::array<const char*, 6> ChapterNames = {"一", "二", "三", "四", "五", "六"};
    // The number word of a chapter (from 0) in the shown language; empty for no such chapter.
    static std::string_view ChapterName(int chapter);
    // The chapter to show, from 0; set before the scene is loaded. Survives scene loads.
    static inline int SelectedChapter = 0;

    Engine::Ref<Engine::ScrollView> scrollRect;
    std::vector<Engine::Ref<Engine::RectTransform>> stageButtonContainers;
    Engine::Ref<Engine::UIText> textBrainCount;
    Engine::Ref<Engine::UIText> textChapter;
    // The stages of every chapter; the scene makes each chapter's buttons from it into its container.
    StoryList* storyList = nullptr;
    // A stage button (StoryStageButton with a "Number" label).
    Engine::Ref<Engine::GameObject> stageButtonTemplate;
    int columns = 5;
    Engine::Vec2 buttonSpacing{300, 300};

    // Fills the containers with one button per stage of each chapter (once, on creation).
    void MakeStageButtons();

    void InitializeScrollView();
    void InitializeStageButtons();
    void InitializeBrainCount();
    void OnClick_Back();

    void Awake() override;
    void Start() override;
};

}  // namespace Scenes
