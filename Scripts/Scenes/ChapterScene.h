#pragma once
// The stages of one chapter: the selected chapter's buttons in the scroll view, its brains and its title.
// Completed stages and the next one can be opened; stages not made yet stay locked.
#include <array>
#include <vector>

#include "Engine/Core/Behaviour.h"

namespace Engine {
class RectTransform;
class ScrollView;
class UIText;
}  // namespace Engine

namespace Scenes {

class ChapterScene : public Engine::Behaviour {
    RR_TYPE(ChapterScene)
public:
    static constexpr std::array<const char*, 6> ChapterNames = {"一", "二", "三", "四", "五", "六"};
    // The chapter to show, from 0; set before the scene is loaded. Survives scene loads.
    static inline int SelectedChapter = 0;

    Engine::Ref<Engine::ScrollView> scrollRect;
    std::vector<Engine::Ref<Engine::RectTransform>> stageButtonContainers;
    Engine::Ref<Engine::UIText> textBrainCount;
    Engine::Ref<Engine::UIText> textChapter;

    void InitializeScrollView();
    void InitializeStageButtons();
    void InitializeBrainCount();
    void OnClick_Back();

    void Start() override;
};

}  // namespace Scenes
