#pragma once
// The stage preview of the chapter scene: name, picture, goals and brains of one stage, and the button
// that enters it.
#include <vector>

#include "Engine/Core/Math.h"
#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class Animator;
class Sprite;
class UIImage;
class UIText;
}  // namespace Engine
namespace Stage {
class StageAsset;
}

namespace UI {

class StagePreviewPanel : public Utils::SingleBehaviour<StagePreviewPanel> {
    RR_TYPE(StagePreviewPanel)
public:
    static constexpr Engine::Color NormalHSV{0, 0.5f, 0.5f, 1};
    static constexpr Engine::Color GrayHSV{0, 0.125f, 0.25f, 1};

    Engine::Ref<Engine::UIText> textLevelName;
    Engine::Ref<Engine::UIText> textGoal1;
    Engine::Ref<Engine::UIText> textGoal2;
    Engine::Ref<Engine::UIImage> imageThumbnail;
    std::vector<Engine::Ref<Engine::UIImage>> brains;
    // The entry mask copied into the scene as the stage is entered; may be unset.
    Engine::Ref<Engine::GameObject> enterGameMask;

    Stage::StageAsset* StageAsset() const { return _stageAsset; }
    void Show(Stage::StageAsset* stageAsset);
    void UpdatePanel();
    void UpdateBrains();

    void OnClick_EnterLevel();
    void OnClick_Close();
    void Event_Hide();

    void Start() override;

private:
    Engine::Ref<Engine::Animator> _animator;
    Stage::StageAsset* _stageAsset = nullptr;
    const Engine::Sprite* _defaultThumbnail = nullptr;
    bool _defaultThumbnailTaken = false;
};

}  // namespace UI
