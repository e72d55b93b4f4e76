#pragma once
// A stage button of the chapter scene: the trophy of a completed stage (gold without damage) and the three
// brains (completed, first goal, second goal), lit or grey. A button whose stage is not made yet stays
// locked.
#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"
#include "Scripts/Stage/StageStatus.h"

namespace Engine {
class Sprite;
class UIImage;
class UIText;
}  // namespace Engine
namespace Stage {
class StageAsset;
}

namespace UI {

class StoryStageButton : public Engine::Behaviour {
    RR_TYPE(StoryStageButton)
public:
    static constexpr Engine::Color NormalHSV{0, 0.5f, 0.5f, 1};
    static constexpr Engine::Color GrayHSV{0, 0.125f, 0.25f, 1};

    Stage::StageAsset* stage = nullptr;
    Engine::Ref<Engine::UIImage> imageCompleted;
    std::vector<Engine::Ref<Engine::UIImage>> brains;  // completed, first goal, second goal
    const Engine::Sprite* sliverTrophy = nullptr;
    const Engine::Sprite* goldTrophy = nullptr;
    // Shown while the button cannot be clicked.
    Engine::Ref<Engine::GameObject> lockMark;
    // What opens the stage, on the lock mark.
    Engine::Ref<Engine::UIText> lockText;
    // The stage's own picture (its record's thumbnail), when it has one.
    Engine::Ref<Engine::UIImage> imageThumbnail;

    void Start() override;

    bool Completed() const;
    void SetCompleted(bool completed);
    Stage::StageStatus GetStageStatus() const { return _stageStatus; }
    void SetStageStatus(Stage::StageStatus status);
    bool Clickable() const;
    void SetClickable(bool clickable);
    // Locks the button with the text of what opens it.
    void Lock(const std::string& opensWhen);

    void OnClick_OpenPreviewPanel();

    // Tints a brain with NormalHSV when lit, GrayHSV when not.
    static void TintBrain(Engine::UIImage* brain, bool lit);

private:
    Stage::StageStatus _stageStatus = Stage::StageStatus::CompletedOnly;
};

}  // namespace UI
