#include "Engine/Core/World.h"

#include <algorithm>

#include "Engine/Core/Clone.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"

namespace Engine {

namespace {
World* g_current = nullptr;
// Waits and delays are given in float seconds; compare clocks with a float's tolerance so that six
// frames of 1/60 s complete a 0.1 s wait.
constexpr double TimeEpsilon = 1e-6;
}  // namespace

struct World::RoutineEntry {
    uint64_t id = 0;
    ObjectId host;
    Routine::Handle handle;
    uint64_t suspendFrame = 0;
    uint64_t suspendStep = 0;
    double suspendGameTime = 0;
    double suspendRealTime = 0;
    bool stopped = false;
};

World::World() : _previous(g_current) {
    g_current = this;
    // Destroys come a few at a time (effects ending); room for many keeps a busy frame from allocating.
    _destroyQueue.reserve(64);
    _destroyScratch.reserve(64);
}

World::~World() {
    for (auto& r : _routines)
        if (r->handle) r->handle.destroy();
    _routines.clear();
    // Tear down without callbacks: nothing of the game runs during shutdown.
    std::vector<GameObject*> roots;
    roots.swap(_roots);
    for (GameObject* r : roots) delete r;
    for (SpawnPool& p : _spawnPools)
        for (SpawnedCopy& c : p.copies)
            if (c.idle) delete c.copy;
    if (g_current == this) g_current = _previous;
}

World* World::Current() {
    return g_current;
}

void World::RemoveSystem(WorldSystem* s) {
    std::erase(_systems, s);
}

// ---------------- the frame ----------------

void World::Frame(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    Clock& c = _clock;
    ++c.frameCount;
    c.unscaledDeltaTime = static_cast<float>(realDelta);
    c.realTime += realDelta;
    double capped = std::min(realDelta, static_cast<double>(c.maximumDeltaTime));
    double scaled = capped * c.timeScale * c.speed;
    c.deltaTime = static_cast<float>(scaled);
    c.gameTime += scaled;

    for (WorldSystem* s : _systems) s->BeginFrame();

    // Physics steps from the accumulator; a small tolerance keeps 1/60-second frames from drifting a
    // step late through rounding.
    _accumulator += scaled;
    const double step = c.fixedDeltaTime;
    while (c.timeScale * c.speed > 0 && _accumulator + 1e-9 >= step) {
        _accumulator -= step;
        FlushStarts();
        c.inFixedStep = true;
        RunPhase(_fixedList, &Component::FixedUpdate);
        for (WorldSystem* s : _systems) s->PhysicsStep(static_cast<float>(step));
        c.fixedTime += step;
        ++c.stepCount;
        ResumeRoutines(true);
        c.inFixedStep = false;
    }

    FlushStarts();
    RunPhase(_updateList, &Component::Update);

    RunInvokes();
    ResumeRoutines(false);

    for (WorldSystem* s : _systems) s->Animate(c.deltaTime);

    FlushStarts();
    RunPhase(_lateList, &Component::LateUpdate);

    for (WorldSystem* s : _systems) s->Draw();

    EndOfFrame();
}

void World::FlushStarts() {
    // Components enabled by a Start are started in the same flush.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        if (!c) continue;
        c->_startQueued = false;
        if (c->_started || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        if (c->_callbacks & CallsStart) c->Start();
    }
    _pendingStart.clear();
}

void World::RunPhase(std::vector<Component*>& list, void (Component::*fn)()) {
    size_t n = list.size();  // components added during the phase wait for the next one
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->_started && c->_isEnabledState && !c->_destroying) (c->*fn)();
    }
}

void World::OnComponentAwake(Component& c) {
    if (c._callbacks & CallsFixedUpdate) _fixedList.push_back(&c);
    if (c._callbacks & CallsUpdate) _updateList.push_back(&c);
    if (c._callbacks & CallsLateUpdate) _lateList.push_back(&c);
}

void World::OnComponentEnabled(Component& c) {
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _pendingStart.push_back(&c);
    }
}

void World::OnObjectDeactivated(GameObject& go) {
    for (auto& c : go.Components()) StopAllRoutines(*c);
}

// ---------------- routines ----------------

RoutineHandle World::StartRoutine(Behaviour& host, Routine r) {
    Routine::Handle h = r.Release();
    if (!h) return {};
    auto e = std::make_unique<RoutineEntry>();
    e->id = _nextRoutineId++;
    e->host = host.Id();
    e->handle = h;
    _routines.push_back(std::move(e));
    RoutineHandle handle{_routines.back()->id};
    ResumeOne(_routines.size() - 1);
    return handle;
}

bool World::ResumeOne(size_t index) {
    // Entries are only appended while routines run, and each lives in its own allocation, so `self`
    // stays valid even if the routine starts others.
    RoutineEntry* self = _routines[index].get();
    Routine::Handle h = self->handle;
    _runningStack.push_back(self->id);
    h.resume();
    _runningStack.pop_back();
    if (h.done() || self->stopped) {
        h.destroy();
        self->handle = {};
        self->stopped = true;
        _listsDirty = true;
        return false;
    }
    self->suspendFrame = _clock.frameCount;
    self->suspendStep = _clock.stepCount;
    self->suspendGameTime = _clock.inFixedStep ? _clock.fixedTime : _clock.gameTime;
    self->suspendRealTime = _clock.realTime;
    return true;
}

void World::ResumeRoutines(bool fixedStepPass) {
    size_t n = _routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *_routines[i];
        if (e.stopped || !e.handle) continue;
        Object* host = Object::Resolve(e.host);
        if (!host || host->IsDestroying()) {
            StopRoutine({e.id});
            continue;
        }
        const WaitState& w = e.handle.promise().wait;
        bool due = false;
        if (fixedStepPass) {
            due = w.kind == WaitKind::FixedStep && _clock.stepCount > e.suspendStep;
        } else if (_clock.frameCount > e.suspendFrame) {
            switch (w.kind) {
                case WaitKind::None:
                case WaitKind::NextFrame:
                    due = true;
                    break;
                case WaitKind::Seconds:
                    due = _clock.gameTime - e.suspendGameTime + TimeEpsilon >= w.seconds;
                    break;
                case WaitKind::RealSeconds:
                    due = _clock.realTime - e.suspendRealTime + TimeEpsilon >= w.seconds;
                    break;
                case WaitKind::Condition:
                    due = !w.until || w.until();
                    break;
                case WaitKind::Routine: {
                    due = true;
                    for (auto& o : _routines)
                        if (o->id == w.routine && !o->stopped) {
                            due = false;
                            break;
                        }
                    break;
                }
                case WaitKind::FixedStep:
                    break;
            }
        }
        if (due) ResumeOne(i);
    }
    if (_listsDirty) CompactLists();
}

void World::StopRoutine(RoutineHandle h) {
    if (!h) return;
    for (auto& e : _routines) {
        if (e->id != h.id || e->stopped) continue;
        e->stopped = true;
        _listsDirty = true;
        // A routine that stops itself ends when it next suspends; any other frame can go now.
        if (e->handle && !IsRunning(e->id)) {
            e->handle.destroy();
            e->handle = {};
        }
        return;
    }
}

bool World::IsRunning(uint64_t id) const {
    for (uint64_t r : _runningStack)
        if (r == id) return true;
    return false;
}

void World::StopAllRoutines(const Component& host) {
    ObjectId id = host.Id();
    for (size_t i = 0; i < _routines.size(); ++i)
        if (!_routines[i]->stopped && _routines[i]->host == id) StopRoutine({_routines[i]->id});
}

size_t World::RoutineCount() const {
    size_t n = 0;
    for (auto& e : _routines) n += !e->stopped;
    return n;
}

// ---------------- delayed named calls ----------------

void World::Invoke(Behaviour& host, const MethodInfo& m, float delay, float repeatRate) {
    _invokes.push_back({host.Id(), &m, _clock.gameTime + delay, repeatRate, _clock.frameCount, false});
}

void World::CancelInvoke(const Component& host, std::string_view method) {
    for (auto& e : _invokes)
        if (e.host == host.Id() && (method.empty() || e.method->name == method)) e.cancelled = true;
}

bool World::IsInvoking(const Component& host, std::string_view method) const {
    for (auto& e : _invokes)
        if (!e.cancelled && e.host == host.Id() && (method.empty() || e.method->name == method)) return true;
    return false;
}

void World::CancelInvokeByKey(const Component& host, const void* key) {
    for (auto& e : _invokes)
        if (e.host == host.Id() && e.method->key == key) e.cancelled = true;
}

bool World::IsInvokingByKey(const Component& host, const void* key) const {
    for (auto& e : _invokes)
        if (!e.cancelled && e.host == host.Id() && e.method->key == key) return true;
    return false;
}

void World::RunInvokes() {
    size_t n = _invokes.size();
    for (size_t i = 0; i < n; ++i) {
        InvokeEntry& e = _invokes[i];
        if (e.cancelled || e.frame >= _clock.frameCount || _clock.gameTime + TimeEpsilon < e.due) continue;
        Object* host = Object::Resolve(e.host);
        if (!host || host->IsDestroying()) {
            e.cancelled = true;
            continue;
        }
        const MethodInfo* m = e.method;
        if (e.repeat > 0) {
            e.due += e.repeat;
        } else {
            e.cancelled = true;
        }
        m->invoke(host, MethodArg{});  // may schedule more calls: `e` is not used after this
    }
    std::erase_if(_invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---------------- objects ----------------

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto* go = new GameObject(std::move(name));
    if (parent) {
        go->transform().SetParent(parent, false);
    } else {
        AddRoot(go);
    }
    return go;
}

void World::AddRoot(GameObject* go) {
    _roots.push_back(go);
    go->RecomputeHierarchy(true, this);
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    GameObject* copy = CloneTree(original);
    if (parent) {
        if (worldPositionStays) {
            // The copy keeps the original's world placement.
            Vec3 p = original.transform().Position();
            float r = original.transform().Rotation();
            copy->transform().SetParent(parent, false);
            copy->transform().SetPosition(p);
            copy->transform().SetRotation(r);
        } else {
            copy->transform().SetParent(parent, false);
        }
    } else {
        AddRoot(copy);
    }
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, float rotationZ,
                               Transform* parent) {
    GameObject* copy = CloneTree(original);
    // Placed before it joins the scene, so its Awake already sees where it is.
    if (parent) {
        copy->transform()._parent = nullptr;
        Transform& pt = *parent;
        Vec2 xy = pt.WorldToLocal().Apply(position.XY());
        copy->transform()._localPosition = {xy.x, xy.y, position.z - pt.Position().z};
        copy->transform()._localEuler = {0, 0, rotationZ - pt.Rotation()};
        copy->transform().SetParent(parent, false);
    } else {
        copy->transform()._localPosition = position;
        copy->transform()._localEuler = {0, 0, rotationZ};
        AddRoot(copy);
    }
    return copy;
}

namespace {
// Whether `copy` still has the shape of `original` (nothing added or removed since it was copied).
bool SameShape(const GameObject& copy, const GameObject& original) {
    if (copy.Components().size() != original.Components().size()) return false;
    const Transform &a = copy.transform(), &b = original.transform();
    if (a.ChildCount() != b.ChildCount()) return false;
    for (size_t i = 0; i < copy.Components().size(); ++i)
        if (&copy.Components()[i]->Type() != &original.Components()[i]->Type()) return false;
    for (size_t i = 0; i < a.ChildCount(); ++i)
        if (!SameShape(*a.GetChild(i)->gameObject(), *b.GetChild(i)->gameObject())) return false;
    return true;
}

void MapTree(RemapTable& map, const GameObject& original, GameObject& copy) {
    map.Add(original.Id(), &copy);
    for (size_t i = 0; i < copy.Components().size(); ++i)
        map.Add(original.Components()[i]->Id(), copy.Components()[i].get());
    for (size_t i = 0; i < copy.transform().ChildCount(); ++i)
        MapTree(map, *original.transform().GetChild(i)->gameObject(),
                *copy.transform().GetChild(i)->gameObject());
}
}  // namespace

GameObject* World::Spawn(const GameObject& original, Vec3 position, float rotationZ) {
    // Indices, not pointers: the callbacks run below may spawn other kinds and move the pools.
    size_t pool = _spawnPools.size();
    for (size_t i = 0; i < _spawnPools.size(); ++i)
        if (_spawnPools[i].original == original.Id()) pool = i;
    SpawnedCopy* reuse = nullptr;
    for (size_t i = 0; pool < _spawnPools.size() && i < _spawnPools[pool].copies.size();) {
        SpawnedCopy& c = _spawnPools[pool].copies[i];
        if (!c.idle) {
            ++i;
        } else if (SameShape(*c.copy, original)) {
            reuse = &c;
            break;
        } else {
            // No longer a copy of the original: freed, or it would stand first in line for good.
            DestroyTreeNow(c.copy);  // takes its entry out of the pool
        }
    }
    if (!reuse) {
        GameObject* copy = Instantiate(original, position, rotationZ);
        copy->_spawned = true;
        if (pool >= _spawnPools.size()) {
            pool = _spawnPools.size();
            _spawnPools.push_back(SpawnPool{original.Id(), {}});
        }
        SpawnedCopy& made = _spawnPools[pool].copies.emplace_back(SpawnedCopy{copy, {}, false});
        MapTree(made.map, original, *copy);
        made.map.Seal();
        return copy;
    }
    // As CloneTree and Instantiate make a copy, on the one kept: the original's values, then placed.
    GameObject* copy = reuse->copy;
    struct Renew {
        static void Tree(GameObject& c, const GameObject& o, const RemapTable& map) {
            c._name = o._name;
            c._activeSelf = o._activeSelf;
            c._transform._localPosition = o._transform._localPosition;
            c._transform._localEuler = o._transform._localEuler;
            c._transform._localScale = o._transform._localScale;
            c._transform.Touch();
            for (size_t i = 0; i < c._components.size(); ++i) {
                Component& to = *c._components[i];
                const Component& from = *o._components[i];
                to._enabled = from._enabled;
                to._started = false;
                CopyFields(from.Type(), static_cast<Object*>(&to), static_cast<const Object*>(&from), &map);
            }
            for (size_t i = 0; i < c._transform._children.size(); ++i)
                Tree(*c._transform._children[i], *o._transform._children[i], map);
        }
    };
    Renew::Tree(*copy, original, reuse->map);
    copy->_transform._localPosition = position;
    copy->_transform._localEuler = {0, 0, rotationZ};
    copy->_transform.Touch();
    reuse->idle = false;
    AddRoot(copy);
    return copy;
}

// A spawned copy, destroyed whole, leaves the scene as a destroyed one would (OnDisable, routines
// stopped) but stays, inactive, for the next Spawn. False when it is not such a copy, or no longer has
// its original's shape: then it is destroyed for real.
bool World::Retire(GameObject* go) {
    if (!go->_spawned || go->_transform._parent) return false;
    SpawnedCopy* entry = nullptr;
    const GameObject* original = nullptr;
    for (SpawnPool& p : _spawnPools)
        for (SpawnedCopy& c : p.copies)
            if (c.copy == go) {
                entry = &c;
                original = dynamic_cast<const GameObject*>(Object::Resolve(p.original));
            }
    if (!entry || !original || !SameShape(*go, *original)) return false;
    struct Undo {
        static void Marks(GameObject* g) {
            g->_destroying = false;
            for (auto& c : g->_components) c->_destroying = false;
            for (GameObject* ch : g->_transform._children) Marks(ch);
        }
    };
    Undo::Marks(go);
    go->SetActive(false);
    _roots.erase(std::remove(_roots.begin(), _roots.end(), go), _roots.end());
    DropTimers(*go);
    entry->idle = true;
    return true;
}

// The copy keeps its ids, so what was still due for it in its last life must not reach its next one.
void World::DropTimers(const GameObject& tree) {
    auto inTree = [&tree](ObjectId id) {
        Object* o = Object::Resolve(id);
        const GameObject* g = dynamic_cast<const GameObject*>(o);
        if (!g)
            if (auto* c = dynamic_cast<const Component*>(o)) g = c->_gameObject;
        for (; g; g = g->_transform._parent)
            if (g == &tree) return true;
        return false;
    };
    std::erase_if(_delayedDestroys, [&](const DelayedDestroy& d) { return inTree(d.target); });
    for (InvokeEntry& e : _invokes)
        if (!e.cancelled && inTree(e.host)) e.cancelled = true;
}

// A spawned copy freed for real (destroyed while under a parent, or with a tree it was moved into)
// leaves its pool, which would otherwise keep a pointer to freed memory.
void World::Unpool(GameObject* go) {
    go->_spawned = false;
    for (SpawnPool& p : _spawnPools)
        std::erase_if(p.copies, [go](const SpawnedCopy& c) { return c.copy == go; });
}

// Before a scene goes: the kept copies become plain objects again, destroyed with the scene.
void World::FreeSpawned() {
    for (SpawnPool& p : _spawnPools)
        for (SpawnedCopy& c : p.copies) {
            c.copy->_spawned = false;
            if (c.idle) _roots.push_back(c.copy);
        }
    _spawnPools.clear();
}

void World::MarkDestroying(GameObject* go) {
    go->_destroying = true;
    for (auto& c : go->_components) c->_destroying = true;
    for (GameObject* ch : go->_transform._children) MarkDestroying(ch);
}

void World::Destroy(GameObject* go, float delay) {
    if (!go || go->_destroying) return;
    if (delay > 0) {
        _delayedDestroys.push_back({go->Id(), _clock.gameTime + delay});
        return;
    }
    MarkDestroying(go);
    for (auto& c : go->_components) StopAllRoutines(*c);
    _destroyQueue.push_back(go->Id());
}

void World::Destroy(Component* c, float delay) {
    if (!c || c->_destroying) return;
    if (delay > 0) {
        _delayedDestroys.push_back({c->Id(), _clock.gameTime + delay});
        return;
    }
    c->_destroying = true;
    StopAllRoutines(*c);
    _destroyQueue.push_back(c->Id());
}

void World::DestroyDetached(GameObject* go) {
    if (!go) return;
    if (GameObject* p = go->_transform._parent) {
        auto& ch = p->_transform._children;
        ch.erase(std::remove(ch.begin(), ch.end(), go), ch.end());
    }
    delete go;
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    if (go->_transform._parent) go->transform().SetParent(nullptr, true);
    go->_dontDestroyOnLoad = true;
}

GameObject* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* r : _roots) {
        if (r->_destroying || !r->activeInHierarchy() || r->Name() != head) continue;
        if (slash == std::string_view::npos) return r;
        Transform* t = r->transform().Find(path.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

void World::DestroyComponentNow(Component* c) {
    if (c->_isEnabledState) {
        c->_isEnabledState = false;
        c->OnDisable();
    }
    if (c->_awoken) c->OnDestroy();
    StopAllRoutines(*c);
}

void World::DestroyTreeNow(GameObject* go) {
    // OnDisable and OnDestroy for the whole tree first, parents before children; then the memory.
    struct Walk {
        static void Callbacks(World& w, GameObject* g) {
            if (g->_spawned) w.Unpool(g);
            for (size_t i = 0; i < g->_components.size(); ++i) w.DestroyComponentNow(g->_components[i].get());
            for (size_t i = 0; i < g->_transform._children.size(); ++i)
                Callbacks(w, g->_transform._children[i]);
            for (WorldSystem* s : w._systems) s->OnObjectDestroyed(*g);
        }
    };
    MarkDestroying(go);
    Walk::Callbacks(*this, go);
    if (GameObject* p = go->_transform._parent) {
        auto& ch = p->_transform._children;
        ch.erase(std::remove(ch.begin(), ch.end(), go), ch.end());
    } else {
        _roots.erase(std::remove(_roots.begin(), _roots.end(), go), _roots.end());
    }
    go->_transform._parent = nullptr;
    _doomed.push_back(go);
}

void World::CompactLists() {
    auto dead = [](Component* c) { return c == nullptr || c->_dead; };
    std::erase_if(_fixedList, dead);
    std::erase_if(_updateList, dead);
    std::erase_if(_lateList, dead);
    std::erase_if(_pendingStart, dead);
    std::erase_if(_routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->stopped && !e->handle; });
    _listsDirty = false;
}

void World::EndOfFrame() {
    // Delayed destroys that are now due join the queue.
    if (!_delayedDestroys.empty()) {
        for (auto& d : _delayedDestroys) {
            if (_clock.gameTime + TimeEpsilon < d.due) continue;
            Object* o = Object::Resolve(d.target);
            if (auto* g = dynamic_cast<GameObject*>(o))
                Destroy(g);
            else if (auto* c = dynamic_cast<Component*>(o))
                Destroy(c);
            d.target = {};
        }
        std::erase_if(_delayedDestroys, [](const DelayedDestroy& d) { return d.target == ObjectId{}; });
    }

    // OnDestroy may destroy more; keep going until the queue is empty.
    while (!_destroyQueue.empty()) {
        // The two lists trade places, so neither gives up its room.
        std::vector<ObjectId> queue = std::move(_destroyQueue);
        _destroyQueue = std::move(_destroyScratch);
        _destroyQueue.clear();
        for (ObjectId id : queue) {
            Object* o = Object::Resolve(id);
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                if (!Retire(g)) DestroyTreeNow(g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(c);
                _doomedComponents.push_back(c);
            }
        }
        queue.clear();
        _destroyScratch = std::move(queue);
    }

    if (!_doomed.empty() || !_doomedComponents.empty()) {
        struct Mark {
            static void Dead(GameObject* g) {
                for (auto& c : g->_components) c->_dead = true;
                for (GameObject* ch : g->_transform._children) Dead(ch);
            }
        };
        for (GameObject* g : _doomed) Mark::Dead(g);
        for (Component* c : _doomedComponents) c->_dead = true;
        CompactLists();
        // Components first: one destroyed on its own in the frame its object is destroyed too would be
        // freed with the object.
        for (Component* c : _doomedComponents) {
            auto& comps = c->_gameObject->_components;
            auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
            if (it != comps.end()) comps.erase(it);
        }
        for (GameObject* g : _doomed) delete g;
        _doomed.clear();
        _doomedComponents.clear();
    } else if (_listsDirty) {
        CompactLists();
    }

    if (!_pendingScene.empty()) {
        std::string name;
        name.swap(_pendingScene);
        std::string error;
        if (!LoadSceneNow(name, error)) {
            if (onSceneLoadError)
                onSceneLoadError(error);
            else
                Log::Error(error);
        }
    }
}

void World::UnloadScene() {
    FreeSpawned();
    for (GameObject* r : std::vector<GameObject*>(_roots))
        if (!r->_dontDestroyOnLoad) Destroy(r);
    // Run the destruction now, as at the end of a frame, but without starting another load.
    std::string pending;
    pending.swap(_pendingScene);
    EndOfFrame();
    _pendingScene = std::move(pending);
}

bool World::LoadSceneNow(std::string_view name, std::string& error) {
    if (!_sceneLoader) {
        error = "no scene loader is installed; cannot load scene \"" + std::string(name) + "\"";
        return false;
    }
    std::vector<GameObject*> roots;
    if (!_sceneLoader(name, roots, error)) return false;
    UnloadScene();
    _pendingScene.clear();
    _sceneName = std::string(name);
    // A scene's physics steps start in phase with its first frame and its random draws from the run's
    // seed, whatever frames and scenes came before: the same stage and input give the same run from the
    // menus and from the command line.
    _accumulator = 0;
    _clock.fixedTime = _clock.gameTime;
    _random.Restart();
    // Every object of the file is in the scene and active before the first of them wakes; then they
    // wake in file order.
    std::vector<GameObject*>& woken = GameObject::WakeScratch();
    size_t from = woken.size();
    for (GameObject* r : roots) _roots.push_back(r);
    for (GameObject* r : roots) r->MarkHierarchy(true, this, woken);
    GameObject::WakeMarked(woken, from);
    if (onSceneLoaded) onSceneLoaded();
    return true;
}

// ---------------- Time ----------------

namespace Time {
static Clock& C() {
    static Clock none;
    World* w = World::Current();
    return w ? w->clock() : none;
}
float DeltaTime() {
    return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime;
}
float UnscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float FixedDeltaTime() {
    return C().fixedDeltaTime;
}
float GameTime() {
    return static_cast<float>(C().inFixedStep ? C().fixedTime : C().gameTime);
}
float RealTime() {
    return static_cast<float>(C().realTime);
}
float TimeScale() {
    return C().timeScale;
}
void SetTimeScale(float s) {
    C().timeScale = s < 0 ? 0 : s;
}
uint64_t FrameCount() {
    return C().frameCount;
}
}  // namespace Time

}  // namespace Engine
