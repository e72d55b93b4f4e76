#pragma once
// The data check of the behaviour components: the partners each one works through (a body, a collider,
// an animator with the states it plays, a layer, a button) and the things its fields must name. A fault
// here would only show as a behaviour that silently does nothing in the middle of a stage, so the stage
// is refused at load instead (StageMapCheck calls this for every object of a map).
#include <string>

namespace Engine {
class GameObject;
}

namespace Features {

class BehaviourDataCheck {
public:
    // False with `problem` = "component <Type>[, field "<field>"]: <what is wrong>" for the first fault of
    // the behaviours on `object`.
    static bool Check(const Engine::GameObject& object, std::string& problem);
};

}  // namespace Features
