// The stage record and its check: any stage record (and map template) is refused with a message, or
// passes the check and then plays a few physics steps without Box2D refusing anything.
//
// The input is the record, optionally followed by a line "----" and a template "Fuzz" it may name as
// its map ("@Fuzz"); the game's own templates can be named too.
#include <cstdlib>

#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Scripts/Stage/StageAsset.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Init();
    const std::string& root = Fuzz::AssetRoot();
    std::string_view text = Fuzz::Text(data, size), map;
    if (size_t cut = text.find("\n----\n"); cut != std::string_view::npos) {
        map = text.substr(cut + 6);
        text = text.substr(0, cut);
    }
    Fuzz::WriteFile(root + "/Records/Stages/Fuzz.json", text);
    Fuzz::WriteFile(root + "/Templates/Fuzz.json", map);
    Engine::AssetDatabase::SetRoot(root);
    std::string error;
    Stage::StageAsset* stage = Stage::StageAsset::Load("Stages/Fuzz", error);
    if (!stage || !stage->Validate(error)) {
        if (error.empty()) std::abort();
    } else {
        Engine::World world;
        Engine::PhysicsSystem physics{world};
        if (Engine::GameObject* m = stage->map.Get()) world.Instantiate(*m);
        Engine::Vec2 at = stage->characterSpawnPosition;
        if (Engine::GameObject* hero = stage->limitedCharacter.Get())
            world.Instantiate(*hero, Engine::Vec3(at.x, at.y, 0), 0);
        for (int i = 0; i < 3; ++i) world.Frame(0.02f);
    }
    Engine::AssetDatabase::Clear();
    return 0;
}
