#pragma once
#include <string>

namespace Enumerations {

// The four scenes of the game.
enum class GameScene : int { Main = 0, Gaming = 1, StoryMode = 2, Chapter = 3 };

struct GameSceneExtensions {
    // The scene's name for loading; the empty text for any other value.
    static std::string Name(GameScene scene);
};

}  // namespace Enumerations
