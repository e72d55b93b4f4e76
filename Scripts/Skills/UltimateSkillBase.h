#pragma once
// A sustained skill of the hero as a shared data record. The hero's ultimate-skill module copies the
// record at every start and drives the copy: OnStart once, OnUpdate every frame while rage drains at
// ragePerSecond, OnFinish when rage reaches 0, OnRecast at a second press. OnRecast also comes during
// the lock time after OnFinish, so a concrete skill must accept it then and do nothing.
#include <string>

#include "Engine/Data/Asset.h"

namespace Engine {
class Sprite;
}

namespace Skills {

class UltimateSkillBase : public Engine::Record {
    RR_TYPE(UltimateSkillBase)
public:
    std::string name;                   // shown on the ultimate skill panel while it runs
    Engine::Sprite* avatar = nullptr;   // the panel's picture
    Engine::Sprite* ico = nullptr;      // the rage bar's picture below full rage
    Engine::Sprite* furyIco = nullptr;  // the rage bar's picture at full rage or while casting
    float ragePerSecond = 12.5f;
    float lockRageTimeAfterFinish = 3;

    virtual void OnStart() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnFinish() = 0;
    virtual void OnRecast() {}
};

}  // namespace Skills
