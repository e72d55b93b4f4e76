#pragma once
// The world: every live scene object, the clock, the frame loop, routines and delayed calls.
//
// One frame (World::Frame), in this order:
//   1. Clock: frame time is capped, then scaled (time scale times speed).
//   2. Physics steps (fixed 0.02 s of scaled time; none while the time scale is 0). Each step:
//      Start of new components, FixedUpdate of every behaviour, the systems' physics step (the world
//      step and the contacts it produced), then routines waiting for the physics step.
//   3. Start of new components, then Update of every behaviour.
//   4. Delayed calls (by name or member function) and routines that are due.
//   5. The systems' animation step (animators and their events).
//   6. Start of new components, then LateUpdate of every behaviour.
//   7. The systems' drawing step.
//   8. Deferred destruction (also of delayed destroys now due), then a pending scene load.
// Components created during a phase first take part in the next phase.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Clone.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"

namespace Engine {

// A platform service that takes part in the frame (physics, animation, audio, drawing, input).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame() {}               // before anything else; input polling
    virtual void PhysicsStep(float /*dt*/) {}  // the world step and contact delivery
    virtual void Animate(float /*dt*/) {}
    virtual void Draw() {}
    virtual void OnObjectDestroyed(GameObject&) {}  // before the object's memory goes
};

struct Clock {
    double gameTime = 0;   // scaled, at the start of this frame
    double fixedTime = 0;  // scaled, at the start of the current/last physics step
    double realTime = 0;   // unscaled since start
    float deltaTime = 0;   // scaled frame time
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    // A factor on the time scale that the game keeps for itself (a slower game for whoever needs it):
    // pauses and slow-downs set timeScale and stay relative to it.
    float speed = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    uint64_t frameCount = 0;
    uint64_t stepCount = 0;
    bool inFixedStep = false;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the static helpers (Time, Destroy, Find...) act on: the most recently made one still alive.
    static World* Current();

    // ---- the frame ----
    void Frame(double realDeltaSeconds);
    Clock& clock() { return _clock; }
    const Clock& clock() const { return _clock; }
    RandomSource& random() { return _random; }
    void AddSystem(WorldSystem* s) { _systems.push_back(s); }
    void RemoveSystem(WorldSystem* s);

    // ---- objects ----
    // Makes a new empty object at the scene root (or under `parent`), active.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Puts a detached object tree into the scene; its Awake/OnEnable run before this returns.
    void AddRoot(GameObject* detached);
    const std::vector<GameObject*>& Roots() const { return _roots; }

    // Deep copy of `original` (a scene object or a template) with its components and field values;
    // references inside the copied tree point to the copies.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject* Instantiate(const GameObject& original, Vec3 position, float rotationZ,
                            Transform* parent = nullptr);

    // A copy for a short life, of the kind made often (effects): as Instantiate, but when the copy is
    // destroyed (whole) it leaves the scene and is kept inactive instead of freed, and a later Spawn of
    // the same original takes it up again as a new copy: the original's field values copied anew,
    // placed, activated, and every component started again (Start runs as for a component just
    // added). Steady spawning then allocates nothing. A kept copy keeps its ids (its delayed destroys
    // and delayed calls end with its life); one that no longer has the original's shape, or is
    // destroyed under a parent, is freed instead. Scene loads free the kept copies.
    GameObject* Spawn(const GameObject& original, Vec3 position, float rotationZ);

    void Destroy(GameObject* go, float delay = 0);
    void Destroy(Component* c, float delay = 0);
    // Frees a detached tree that never took part in the world (failed loads, templates).
    static void DestroyDetached(GameObject* go);
    void DontDestroyOnLoad(GameObject* go);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    // By path from a root, "Canvas/Panel"; active objects only.
    GameObject* Find(std::string_view path) const;

    // ---- scenes ----
    // Builds the named scene's objects, detached and not yet awake, in file order.
    using SceneLoader =
        std::function<bool(std::string_view name, std::vector<GameObject*>& roots, std::string& error)>;
    void SetSceneLoader(SceneLoader l) { _sceneLoader = std::move(l); }
    // Replaces every object not kept across loads with the named scene, at the end of this frame.
    void LoadScene(std::string name) { _pendingScene = std::move(name); }
    // Loads at once; used at start-up. A bad scene gives false and a message, and the objects already
    // in the world stay as they were.
    bool LoadSceneNow(std::string_view name, std::string& error);
    const std::string& ActiveSceneName() const { return _sceneName; }
    // Called with a message when a scene load at the end of a frame fails.
    std::function<void(const std::string&)> onSceneLoadError;
    // Called once a loaded scene has replaced the last one and woken (the assets it no longer uses
    // are let go here).
    std::function<void()> onSceneLoaded;

    // ---- routines and delayed calls (used through Behaviour) ----
    RoutineHandle StartRoutine(Behaviour& host, Routine r);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines(const Component& host);
    size_t RoutineCount() const;
    void Invoke(Behaviour& host, const struct MethodInfo& m, float delay, float repeatRate);
    void CancelInvoke(const Component& host, std::string_view method);
    bool IsInvoking(const Component& host, std::string_view method) const;
    // The same for the calls of one member function (MethodInfo::key).
    void CancelInvokeByKey(const Component& host, const void* key);
    bool IsInvokingByKey(const Component& host, const void* key) const;

    // ---- internals the object model calls ----
    void OnComponentAwake(Component& c);
    void OnComponentEnabled(Component& c);
    void OnObjectDeactivated(GameObject& go);

private:
    friend class Transform;
    friend class GameObject;
    struct RoutineEntry;
    struct InvokeEntry {
        ObjectId host;
        const MethodInfo* method;
        double due;
        float repeat;  // 0: once
        uint64_t frame;
        bool cancelled;
    };
    struct DelayedDestroy {
        ObjectId target;
        double due;
    };

    bool IsRunning(uint64_t routineId) const;
    void FlushStarts();
    void RunPhase(std::vector<Component*>& list, void (Component::*fn)());
    void ResumeRoutines(bool fixedStepPass);
    bool ResumeOne(size_t index);
    void RunInvokes();
    void EndOfFrame();
    void DestroyTreeNow(GameObject* go);
    bool Retire(GameObject* go);
    void DropTimers(const GameObject& tree);
    void Unpool(GameObject* go);
    void FreeSpawned();
    void DestroyComponentNow(Component* c);
    void MarkDestroying(GameObject* go);
    void CompactLists();
    void UnloadScene();
    void ReplaceCurrent(World* w);

    Clock _clock;
    RandomSource _random;
    std::vector<WorldSystem*> _systems;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _fixedList, _updateList, _lateList, _pendingStart;
    std::vector<ObjectId> _destroyQueue, _destroyScratch;
    // Copies made by Spawn, by original; each with the original's ids mapped to the copy's own.
    struct SpawnedCopy {
        GameObject* copy;
        RemapTable map;
        bool idle;
    };
    struct SpawnPool {
        ObjectId original;
        std::vector<SpawnedCopy> copies;
    };
    std::vector<SpawnPool> _spawnPools;
    std::vector<DelayedDestroy> _delayedDestroys;
    std::vector<std::unique_ptr<RoutineEntry>> _routines;
    std::vector<InvokeEntry> _invokes;
    uint64_t _nextRoutineId = 1;
    std::vector<uint64_t> _runningStack;  // routines being resumed, innermost last
    std::vector<GameObject*> _doomed;
    std::vector<Component*> _doomedComponents;
    bool _listsDirty = false;
    double _accumulator = 0;
    std::string _pendingScene, _sceneName;
    SceneLoader _sceneLoader;
    World* _previous = nullptr;
};

// Scaled and real clocks of the current world, read like globals by the game.
namespace Time {
float DeltaTime();  // scaled frame time (the physics step length inside a physics step)
float UnscaledDeltaTime();
float FixedDeltaTime();
float GameTime();  // scaled clock
float RealTime();  // real time since start
float TimeScale();
void SetTimeScale(float s);
uint64_t FrameCount();
}  // namespace Time

// ---- template definitions ----

namespace detail {
template <class T>
T* FindFirst(const GameObject* g, bool includeInactive) {
    if (g->IsDestroying() || (!includeInactive && !g->activeInHierarchy())) return nullptr;
    if (T* t = g->GetComponent<T>()) return t;
    const Transform& tr = g->transform();
    for (size_t i = 0; i < tr.ChildCount(); ++i)
        if (T* t = FindFirst<T>(tr.GetChild(i)->gameObject(), includeInactive)) return t;
    return nullptr;
}
}  // namespace detail

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (GameObject* r : _roots)
        if (T* t = detail::FindFirst<T>(r, includeInactive)) return t;
    return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (GameObject* r : _roots)
        if (!r->IsDestroying()) r->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace Engine
