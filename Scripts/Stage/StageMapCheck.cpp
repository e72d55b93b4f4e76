#include "Scripts/Stage/StageMapCheck.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Entities/BounceGate.h"
#include "Scripts/Entities/Coin.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/PropOrb.h"
#include "Scripts/Entities/Rope.h"
#include "Scripts/Features/BehaviourDataCheck.h"
#include "Scripts/Stage/StageAsset.h"

namespace Stage {

namespace {

std::string PathOf(const Engine::GameObject& object, const Engine::GameObject& root) {
    std::string path = object.Name();
    for (const Engine::Transform* t = object.transform().Parent(); t && t->gameObject() != &root;
         t = t->Parent())
        path = t->gameObject()->Name() + "/" + path;
    return path;
}

// The first missing partner of `object`, or nullptr.
const char* MissingPartner(const Engine::GameObject& object) {
    if (object.GetComponent<Entities::Land>() && !object.GetComponent<Engine::BoxCollider2D>())
        return "a Land (or FloatingBoard) needs a BoxCollider2D on the same object: its width is the land's "
               "length";
    if (object.GetComponent<Entities::Rope>() && !object.GetComponent<Engine::EdgeCollider2D>())
        return "a Rope needs an EdgeCollider2D on the same object, set as a trigger";
    if ((object.GetComponent<Entities::BounceGate>() || object.GetComponent<Entities::Coin>() ||
         object.GetComponent<Entities::PropOrb>()) &&
        !object.GetComponent<Engine::Collider2D>())
        return "a BounceGate, Coin or PropOrb needs a trigger collider on the same object";
    return nullptr;
}

bool CheckTree(const Engine::GameObject& object, const Engine::GameObject& root, const std::string& where,
               std::string& error) {
    if (const char* missing = MissingPartner(object)) {
        error = where + ", object \"" + PathOf(object, root) + "\": " + missing;
        return false;
    }
    if (std::string problem; !Features::BehaviourDataCheck::Check(object, problem)) {
        error = where + ", object \"" + PathOf(object, root) + "\", " + problem;
        return false;
    }
    const Engine::Transform& t = object.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (!CheckTree(*t.GetChild(i)->gameObject(), root, where, error)) return false;
    return true;
}

}  // namespace

bool StageMapCheck::Check(const StageAsset& stage, std::string& error) {
    const Engine::GameObject* map = stage.map.Get();
    if (!map) return true;  // whether a map is needed at all is the record's own check
    const std::string file = stage.SourceFile().empty() ? "stage \"" + stage.name + "\"" : stage.SourceFile();
    return CheckTree(*map, *map, file + ": map \"" + map->Name() + "\"", error);
}

}  // namespace Stage
