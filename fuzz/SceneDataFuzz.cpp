// The data reader of scenes, templates and records: any file is built or refused with a message naming
// the file; what it built is freed whole.
//
// The input is stored as a scene, a template and a record of the same name beside the game's assets, so
// it may name the game's templates, sprites and records.
#include <cstdlib>
#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Init();
    const std::string& root = Fuzz::AssetRoot();
    std::string_view text = Fuzz::Text(data, size);
    Fuzz::WriteFile(root + "/Scenes/Fuzz.json", text);
    Fuzz::WriteFile(root + "/Templates/Fuzz.json", text);
    Fuzz::WriteFile(root + "/Records/Fuzz.json", text);
    Engine::AssetDatabase::SetRoot(root);
    std::string error;
    std::vector<Engine::GameObject*> roots;
    if (Engine::AssetDatabase::BuildScene("Fuzz", roots, error)) {
        for (Engine::GameObject* g : roots) Engine::World::DestroyDetached(g);
    } else if (error.find("Scenes/Fuzz.json") == std::string::npos) {
        std::abort();  // a refusal must name the file
    }
    error.clear();
    if (!Engine::AssetDatabase::LoadTemplate("Fuzz", error) && error.empty()) std::abort();
    error.clear();
    if (!Engine::AssetDatabase::Load(Engine::Record::StaticType(), "Fuzz", error) && error.empty())
        std::abort();
    Engine::AssetDatabase::Clear();
    return 0;
}
