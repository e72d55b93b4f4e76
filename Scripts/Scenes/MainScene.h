#pragma once
// The title scene: the current profile with its progress and money, and the way into story mode. A first
// start with no profile asks for a name before anything else.
#include <string>

#include "Engine/Core/Behaviour.h"

namespace Engine {
class UIText;
}
namespace Stage {
class StageAsset;
}

namespace Scenes {

class MainScene : public Engine::Behaviour {
    RR_TYPE(MainScene)
public:
    Engine::Ref<Engine::UIText> textVersion;
    Engine::Ref<Engine::UIText> textCurrentPlayer;
    Engine::Ref<Engine::UIText> textChapter;
    Engine::Ref<Engine::UIText> textStage;
    Engine::Ref<Engine::UIText> textCoin;
    Engine::Ref<Engine::UIText> textDiamond;
    Stage::StageAsset* stage1 = nullptr;

    void OnClick_OpenStoryMode();
    void OnClick_Quit();
    // `url` is the Base64 text of the address's UTF-8 bytes.
    void OnClick_GoToUrl(std::string url);
    static void Action_CreatePlayer(std::string name);

    // The chapter (from 1) and the stage within it (from 1) of the next stage to play.
    static int GetCurrentChapter(int completedStages);
    static int GetCurrentStage(int completedStages);

    void Start() override;
    void Update() override;

private:
    // The first start's name dialog, which cannot be cancelled.
    void AskForName(std::string text);
    // The first start goes on asking until a profile exists: a refused name (or a save that could not be
    // written) closes the dialog without one.
    bool _askingForName = false;
    static inline std::string _lastTypedName;
    // Labels are rewritten only when what they show changes.
    struct Shown {
        std::string player;
        int completed = -1, coins = -1, diamonds = -1;
        bool hasPlayer = false, valid = false;
    } _shown;
};

}  // namespace Scenes
