#include "Scripts/Stage/StageMapCheck.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/PhysicsLimits.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/Triggers/TriggerBase.h"

namespace Stage {

namespace {

std::string PathOf(const Engine::GameObject& object, const Engine::GameObject& root) {
    std::string path = object.Name();
    for (const Engine::Transform* t = object.transform().Parent(); t && t->gameObject() != &root;
         t = t->Parent())
        path = t->gameObject()->Name() + "/" + path;
    return path;
}

// A trigger that could never fire, or would do nothing or the wrong thing when it did.
bool CheckTriggers(const Engine::GameObject& object, std::string& problem) {
    for (const auto& c : object.Components()) {
        const auto* trigger = dynamic_cast<const Triggers::TriggerBase*>(c.get());
        if (!trigger) continue;
        const std::string type = trigger->Type().name;
        if (!trigger->autoTrigger && !object.GetComponent<Engine::BoxCollider2D>()) {
            problem = "component " + type +
                      ": a trigger needs a BoxCollider2D on the same object, set as a "
                      "trigger: it is the area the hero runs into (or set \"autoTrigger\")";
            return false;
        }
        std::string field, what;
        if (!trigger->CheckData(field, what)) {
            problem = "component " + type + ", field \"" + field + "\": " + what;
            return false;
        }
    }
    return true;
}

bool CheckTree(const Engine::GameObject& object, const Engine::GameObject& root, const std::string& where,
               std::string& error) {
    if (std::string problem; !CheckTriggers(object, problem)) {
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
    const std::string file = stage.SourceFile().empty() ? "stage \"" + stage.name + "\"" : stage.SourceFile();
    // Box2D ends the game on shapes and places it cannot take, so they are refused here.
    for (const auto& [field, tree] :
         {std::pair{"map", stage.map.Get()}, std::pair{"theme", stage.theme.Get()}})
        if (std::string why; tree && !Engine::PhysicsLimits::CheckTree(*tree, why)) {
            error = file + ": " + field + " \"" + tree->Name() + "\", " + why;
            return false;
        }
    const Engine::GameObject* map = stage.map.Get();
    if (!map) return true;  // whether a map is needed at all is the record's own check
    return CheckTree(*map, *map, file + ": map \"" + map->Name() + "\"", error);
}

}  // namespace Stage
