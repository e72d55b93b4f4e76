/*
 * Maps each declared scene to its name through a switch without a default.
 */
#include "Scripts/Enumerations/GameScene.h"

namespace Enumerations {

std::string GameSceneExtensions::Name(GameScene scene) {
    switch (scene) {
        case GameScene::Main:
            return "Main";
        case GameScene::Gaming:
            return "Gaming";
        case GameScene::StoryMode:
            return "StoryMode";
        case GameScene::Chapter:
            return "Chapter";
    }
    // Reached only by a value outside the enum, such as 7.
    return {};
}

}  // namespace Enumerations
