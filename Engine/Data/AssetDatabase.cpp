/*
 * Turns names into shared assets, template trees and scene trees by reading files under one data
 * root, and keeps what it loaded in one function-local State. A scene or template file goes
 * through SceneBuilder in a fixed order: objects and components are built first, then references
 * are resolved against the finished tree, then required siblings are checked. Record files use the
 * same builder without a tree, so they may name templates but not object paths. Around these
 * loads, Batch and the Use functions note which assets were reached. BuildScene collects those
 * marks for the coming scene, and SceneLoaded must follow so the kinds can release what it doesn't
 * need.
 */
#include "Engine/Data/AssetDatabase.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <unordered_set>

#include "Engine/Core/Clone.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Data/FieldReader.h"
#include "Engine/Data/Files.h"

namespace Engine {

RR_REGISTER_IMPL(Asset, nullptr, TypeCategory::Asset) {}
// Load, LoadRecord and Add recognise a record by IsA against this type. That test selects the
// Records folder and the JSON reader instead of a registered kind's loader.
RR_REGISTER_IMPL(Record, &Asset::StaticType, TypeCategory::Record) {}

using DataIO::Context;
using DataIO::Json;
using DataIO::LoadError;

namespace {

// One family of assets handled by a platform loader. Load tries the extensions in list order and
// FilePath appends them as they stand, so each must carry its own dot. The base is kept as an
// address, so the TypeInfo must outlive the registration.
struct Kind {
    const TypeInfo* base;
    std::string folder;
    std::vector<std::string> extensions;
    AssetDatabase::Loader loader;
    AssetDatabase::KindHooks hooks;
};

struct State {
    std::string root;
    std::vector<Kind> kinds;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets;  // "Folder/Name"
    // Keyed by the name without "Templates/" or the extension. The pointers are raw because these
    // trees are freed through World::DestroyDetached, not by delete.
    std::map<std::string, GameObject*, std::less<>> templates;
    std::set<std::string, std::less<>> loadingTemplates;  // to catch a template that contains itself
    // References of records' fields loaded on use, waiting for LoadDeferred.
    std::map<const Object*, std::vector<DataIO::PendingRef>> deferred;
    // The assets a template (by its root) or a record reached while it was loaded, nested ones
    // included, so a scene that only looks it up still counts them as used.
    std::map<const Object*, std::vector<Asset*>> reached;
    // Kept apart from reached: these count as used when LoadDeferred is asked for the record, not
    // each time the record is merely looked up.
    std::map<const Object*, std::vector<Asset*>> reachedOnUse;  // by a record's deferred references
    std::vector<std::vector<Asset*>*> collecting;  // lists of the loads under way, innermost last
    int depth = 0;                                 // nested loads under way
    // What the current scene uses, and what the scene being built uses (from its build on).
    std::unordered_set<const Asset*> used, next;
    // Points at next from the start of a scene build until SceneLoaded, or until that build fails;
    // otherwise at used. It points into this same object, so a copied or moved State would mark
    // into the wrong sets.
    std::unordered_set<const Asset*>* marking = &used;
    // Forgotten, not freed: something loaded may still point to them.
    std::vector<std::unique_ptr<Asset>> retiredAssets;
    // Kept until Clear. As the retired objects are not freed, their addresses cannot be reused, so
    // entries in reached and deferred keyed by them cannot be mistaken for a newer object's.
    std::vector<GameObject*> retiredTemplates;
};

// Built on the first call, so kinds can be registered from anywhere during start-up without
// depending on the order in which static objects are constructed.
State& S() {
    static State s;
    return s;
}

// Counts an asset as used by the scene being loaded (or the current one), with what it reached, and
// as reached by the loads under way.
void Use(Asset* a) {
    State& s = S();
    // Comes before the early return below: an asset already marked for the scene must still be
    // listed for the load around this one, or a template holding it would not remember it.
    if (!s.collecting.empty()) s.collecting.back()->push_back(a);
    if (!s.marking->insert(a).second) return;
    if (auto it = s.reached.find(a); it != s.reached.end())
        for (Asset* r : it->second) s.marking->insert(r);
}

// A template is not an asset and has no mark of its own; a lookup in the cache replays the list
// stored when it was loaded. Without this, a scene reusing a cached template would leave that
// template's assets unmarked, and SceneLoaded would report them as unused.
void UseTemplate(const GameObject* root) {
    State& s = S();
    auto it = s.reached.find(root);
    if (it == s.reached.end()) return;
    if (!s.collecting.empty())
        s.collecting.back()->insert(s.collecting.back()->end(), it->second.begin(), it->second.end());
    for (Asset* r : it->second) s.marking->insert(r);
}

// One load from the outside in: the outermost one ends the kinds' batch.
class Batch {
public:
    // The list is borrowed, not owned: it must be declared before the Batch so that it is still
    // there when the destructor reads it. With no list, as in BuildScene, the load is counted in
    // depth but collects nothing itself.
    explicit Batch(std::vector<Asset*>* collect = nullptr) : _collect(collect) {
        State& s = S();
        ++s.depth;
        if (_collect) s.collecting.push_back(_collect);
    }
    // The asset this load made: it counts for the loads around it, with what it reached.
    void Made(Asset* a) { _made = a; }
    ~Batch() {
        State& s = S();
        if (_collect) {
            // Popped before anything is handed on, so this load's findings and the asset it made
            // go to the enclosing load's list and not back into its own. This also runs on
            // failure, when the assets found so far are still passed outward.
            s.collecting.pop_back();
            if (!s.collecting.empty())
                s.collecting.back()->insert(s.collecting.back()->end(), _collect->begin(), _collect->end());
        }
        if (_made) Use(_made);
        // Nested loads only bring the count down. If a scene loads a template that loads a sound,
        // depth goes 1, 2, 3 and back, and endBatch runs once, when the scene's own Batch ends.
        if (--s.depth == 0)
            for (Kind& k : s.kinds)
                if (k.hooks.endBatch) k.hooks.endBatch();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    std::vector<Asset*>* _collect;
    Asset* _made = nullptr;
};

// With root "Data", folder "Templates", name "Boss/Fire" and ".json" this gives
// "Data/Templates/Boss/Fire.json". Names are inserted unchanged, so callers check them with
// IsValidName first.
std::string FilePath(std::string_view folder, std::string_view name, std::string_view ext) {
    std::string rel = "/" + std::string(folder) + "/" + std::string(name) + std::string(ext);
    std::string path = S().root + rel;
#ifdef ROTRUNNER_BUILT_ASSETS
    // Data the build makes (the music loops) is installed beside the rest; a game run on the source
    // tree's data finds it in the build tree instead. Any other data folder stands on its own.
    if (S().root == ROTRUNNER_SOURCE_ASSETS && !Files::Exists(path))
        if (std::string built = ROTRUNNER_BUILT_ASSETS + rel; Files::Exists(built)) return built;
#endif
    return path;
}

// The path relative to the data root, used in messages so that they read the same wherever the
// data is installed.
std::string Shown(std::string_view folder, std::string_view name, std::string_view ext) {
    return std::string(folder) + "/" + std::string(name) + std::string(ext);
}

}  // namespace

// Builds object trees from scene and template files.
class SceneBuilder {
public:
    explicit SceneBuilder(std::string file) { ctx.file = std::move(file); }

    Context ctx;
    std::vector<DataIO::PendingRef> pending;
    // Holds the address of this builder's own pending list, so a SceneBuilder must stay where it
    // was made: a copy's reader would go on filling the first one's list.
    DataIO::Reader reader{&pending};
    std::vector<GameObject*> roots;

    // Builds one object and, by recursion, its children. A templated object starts as a clone, and
    // keys absent from the file keep the template's values. References are not looked up here but
    // left in pending, since their target may come later in the file.
    GameObject* BuildObject(const Json& o, GameObject* parent) {
        static const std::set<std::string, std::less<>> keys = {
            "name", "active", "position", "rotation", "scale", "template", "components", "children"};
        // ctx tells error messages where the reader is. It is put back at the end so that the next
        // sibling's path starts from the parent again, not from this object. After a fault it
        // isn't restored, as the build is then abandoned.
        Context saved = ctx;
        if (!o.is_object()) ctx.Fail("expected an object, found " + DataIO::Shown(o));
        std::string name;
        if (auto it = o.find("name"); it != o.end()) {
            if (!it->is_string()) ctx.Fail("\"name\" must be a text");
            name = it->get<std::string>();
        }
        GameObject* g = nullptr;
        if (auto it = o.find("template"); it != o.end()) {
            if (!it->is_string()) ctx.Fail("\"template\" must be a template name");
            std::string error;
            GameObject* t = AssetDatabase::LoadTemplate(it->get<std::string>(), error);
            if (!t) ctx.Fail(error);
            // The cached template stays untouched; every use gets its own tree. Unless the file
            // gives a name, the clone takes the template's, and paths in this file must use that
            // name.
            g = CloneTree(*t);
            if (name.empty()) name = t->Name();
        } else {
            if (name.empty()) ctx.Fail("an object needs a \"name\" (or a \"template\")");
            g = new GameObject(name);
        }
        g->SetName(name);
        // Linked at once so a fault below frees it with the rest of the tree.
        if (parent) {
            g->_transform._parent = parent;
            parent->_transform._children.push_back(g);
        } else {
            roots.push_back(g);
        }
        ctx.objectPath = parent ? ctx.objectPath + "/" + name : name;

        for (auto it = o.begin(); it != o.end(); ++it)
            if (!keys.count(it.key())) ctx.Fail("unknown key \"" + it.key() + "\"");

        if (auto it = o.find("active"); it != o.end()) {
            if (!it->is_boolean()) ctx.Fail("\"active\" must be true or false");
            g->_activeSelf = it->get<bool>();
        }
        if (auto it = o.find("position"); it != o.end())
            ReadPlain(*it, FieldTypeOf<Vec3>(), &g->_transform._localPosition, "position");
        if (auto it = o.find("rotation"); it != o.end()) {
            if (it->is_number()) {
                float z = 0;
                ReadPlain(*it, FieldTypeOf<float>(), &z, "rotation");
                // A single number turns the object about z alone: 90 gives {0, 0, 90}, replacing
                // any x and y that came from a template.
                g->_transform._localEuler = {0, 0, z};
            } else
                ReadPlain(*it, FieldTypeOf<Vec3>(), &g->_transform._localEuler, "rotation");
        }
        if (auto it = o.find("scale"); it != o.end()) {
            if (it->is_number()) {
                float s = 1;
                ReadPlain(*it, FieldTypeOf<float>(), &s, "scale");
                g->_transform._localScale = {s, s, 1};
            } else {
                Vec3 s{1, 1, 1};
                ReadPlain(*it, FieldTypeOf<Vec3>(), &s, "scale");
                // A two-number scale leaves depth unscaled: [2, 3] becomes {2, 3, 1}, whatever the
                // reader left in z. A single number 2 becomes {2, 2, 1} above for the same reason.
                if (it->is_array() && it->size() == 2) s.z = 1;
                g->_transform._localScale = s;
            }
        }
        if (auto it = o.find("components"); it != o.end()) {
            if (!it->is_array()) ctx.Fail("\"components\" must be a list");
            for (const Json& c : *it) BuildComponent(c, g);
        }
        if (auto it = o.find("children"); it != o.end()) {
            if (!it->is_array()) ctx.Fail("\"children\" must be a list");
            for (const Json& c : *it) BuildObject(c, g);
        }
        ctx = saved;
        return g;
    }

    // Finds or creates the component, then reads its fields. The type must be registered as a
    // component and have a create function, which an abstract type lacks.
    void BuildComponent(const Json& c, GameObject* g) {
        if (!c.is_object()) ctx.Fail("a component must be an object with a \"component\" type name");
        auto tn = c.find("component");
        if (tn == c.end() || !tn->is_string()) ctx.Fail("a component needs \"component\": its type name");
        std::string typeName = tn->get<std::string>();
        const TypeInfo* type = TypeInfo::Find(typeName);
        ctx.component = typeName;
        if (!type || type->category != TypeCategory::Component) ctx.Fail("unknown component type");
        if (!type->create) ctx.Fail("an abstract type cannot be added to an object");
        // A component of a type the template already has changes that one; others are added.
        Component* comp = nullptr;
        for (auto& existing : g->_components)
            if (&existing->Type() == type) {
                comp = existing.get();
                break;
            }
        if (!comp) {
            comp = static_cast<Component*>(type->create());
            // The link to the object and the callbacks are set before the fields are read, and the
            // object takes ownership on the last line here, so a fault in ReadFields frees the
            // component with the tree.
            comp->_gameObject = g;
            comp->_callbacks = type->callbacks;
            g->_components.emplace_back(comp);
        }
        if (auto e = c.find("enabled"); e != c.end()) {
            if (!e->is_boolean()) ctx.Fail("\"enabled\" must be true or false");
            comp->_enabled = e->get<bool>();
        }
        reader.ReadFields(c, *type, static_cast<Object*>(comp), ctx, {"component", "enabled"});
        ctx.component.clear();
    }

    void ReadPlain(const Json& v, const FieldType& t, void* dst, const char* key) {
        ctx.fields.push_back(key);
        reader.ReadValue(v, t, dst, ctx);
        ctx.fields.pop_back();
    }

    // ---- references, once every object exists ----

    GameObject* ResolveObject(const std::string& ref, const Context& where) {
        if (!ref.empty() && ref[0] == '@') {
            std::string error;
            GameObject* t = AssetDatabase::LoadTemplate(ref.substr(1), error);
            if (!t) where.Fail(error);
            return t;
        }
        if (!allowPaths)
            where.Fail("a record may refer to templates (\"@Name\") only, not to \"" + ref + "\"");
        const std::vector<GameObject*>* level = &roots;
        GameObject* found = nullptr;
        std::string_view rest = ref;
        // Takes one name per round. For "Hud/Score" the first round matches "Hud" among the roots
        // and moves to its children; the second finds no slash, matches "Score" and stops.
        // Duplicate names matter only on a level the path passes through, where they are refused
        // instead of picking the first.
        while (true) {
            size_t slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            GameObject* match = nullptr;
            for (GameObject* g : *level) {
                if (g->Name() != part) continue;
                if (match)
                    where.Fail("the path \"" + ref + "\" is ambiguous: two objects are named \"" +
                               std::string(part) + "\"");
                match = g;
            }
            if (!match) where.Fail("no object at path \"" + ref + "\" in this file");
            found = match;
            if (slash == std::string_view::npos) break;
            rest = rest.substr(slash + 1);
            level = &match->_transform._children;
        }
        return found;
    }

    // Runs after all objects are built, so a reference may point forward or to a parent. What is
    // stored is an id, not a pointer: the object's own for an object reference, otherwise that of
    // its component of the field's type.
    void ResolveAll() {
        for (auto& p : pending) {
            if (p.type->kind == FieldKind::Event) {
                ResolveEvent(p);
                continue;
            }
            GameObject* g = ResolveObject(p.value.get<std::string>(), p.where);
            ObjectId& id = *static_cast<ObjectId*>(p.target);
            if (p.type->kind == FieldKind::ObjectRef) {
                id = g->Id();
            } else {
                Component* c = g->GetComponent(p.type->type());
                if (!c)
                    p.where.Fail("the object \"" + p.value.get<std::string>() + "\" has no " +
                                 p.type->type().name);
                id = c->Id();
            }
        }
    }

    void ResolveEvent(DataIO::PendingRef& p) {
        auto& calls = static_cast<EventBase*>(p.target)->calls;
        // The list in the file replaces the calls the event already has, such as those cloned from
        // a template, instead of adding to them.
        calls.clear();
        for (size_t i = 0; i < p.value.size(); ++i) {
            const Json& c = p.value[i];
            Context where = p.where;
            where.fields.push_back("[" + std::to_string(i) + "]");
            if (!c.is_object()) where.Fail("a call is {\"target\": path, \"method\": name, \"arg\": value}");
            for (auto it = c.begin(); it != c.end(); ++it)
                if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
                    it.key() != "arg")
                    where.Fail("unknown key \"" + it.key() + "\" in a call");
            auto t = c.find("target");
            auto m = c.find("method");
            if (t == c.end() || !t->is_string() || m == c.end() || !m->is_string())
                where.Fail("a call needs a \"target\" path and a \"method\" name");
            GameObject* g = ResolveObject(t->get<std::string>(), where);
            std::string method = m->get<std::string>();
            PersistentCall call;
            const MethodInfo* info = nullptr;
            Object* target = nullptr;
            // With "component" the method is looked up on that type alone. Without it the object's
            // own methods come first, then its components in order, and the first one with the
            // method is the target. Naming the component is the way to choose when several have a
            // method of that name.
            if (auto comp = c.find("component"); comp != c.end()) {
                const TypeInfo* ct = comp->is_string() ? TypeInfo::Find(comp->get<std::string>()) : nullptr;
                if (!ct) where.Fail("unknown component type in a call");
                Component* cc = g->GetComponent(*ct);
                if (!cc) where.Fail("the object \"" + t->get<std::string>() + "\" has no " + ct->name);
                info = ct->FindMethod(method);
                target = cc;
            } else if ((info = GameObject::StaticType().FindMethod(method))) {
                target = g;
            } else {
                for (auto& cc : g->_components)
                    if ((info = cc->Type().FindMethod(method))) {
                        target = cc.get();
                        break;
                    }
            }
            if (!info)
                where.Fail("no operation \"" + method + "\" on \"" + t->get<std::string>() +
                           "\" can be called by name");
            call.target = target->Id();
            call.method = info;
            auto a = c.find("arg");
            if (info->arg == ArgKind::None) {
                if (a != c.end()) where.Fail("\"" + method + "\" takes no argument");
            } else if (a == c.end()) {
                // An argument may be left out when the event itself passes the kind the method
                // takes: a Float event can call a Float method without "arg", and the call is
                // marked dynamic. An Int event calling that method must give one.
                if (p.type->eventArg != info->arg) where.Fail("\"" + method + "\" needs an \"arg\"");
                call.dynamic = true;
            } else {
                call.arg.kind = info->arg;
                bool ok = true;
                // The value must match the method's argument kind; ToInt32 and FitsFloat also
                // refuse numbers that don't fit. An object argument is written like any reference,
                // as a path or "@Name", and stored as an id.
                switch (info->arg) {
                    case ArgKind::Bool:
                        ok = a->is_boolean();
                        if (ok) call.arg.b = a->get<bool>();
                        break;
                    case ArgKind::Int:
                        ok = DataIO::ToInt32(*a, call.arg.i);
                        break;
                    case ArgKind::Float:
                        ok = a->is_number() && DataIO::FitsFloat(*a);
                        if (ok) call.arg.f = a->get<float>();
                        break;
                    case ArgKind::String:
                        ok = a->is_string();
                        if (ok) call.arg.s = a->get<std::string>();
                        break;
                    case ArgKind::Object:
                        ok = a->is_string();
                        if (ok) call.arg.object = ResolveObject(a->get<std::string>(), where)->Id();
                        break;
                    case ArgKind::None:
                        break;
                }
                if (!ok) where.Fail("the \"arg\" does not fit \"" + method + "\"");
            }
            calls.push_back(std::move(call));
        }
    }

    // Every component's declared siblings are on its object (the same message form as any load fault).
    void CheckRequirements() {
        for (GameObject* r : roots) CheckRequirements(*r, r->Name());
    }
    // Walks the finished tree, cloned parts included. It can't be done while components are added,
    // because a required sibling may stand later in the list.
    void CheckRequirements(const GameObject& g, const std::string& path) {
        for (auto& c : g._components)
            if (const TypeInfo* missing = g.MissingRequirement(*c)) {
                Context where = ctx;
                where.objectPath = path;
                where.component = c->Type().name;
                where.Fail(MissingSiblingText(*missing));
            }
        for (GameObject* child : g._transform._children)
            CheckRequirements(*child, path + "/" + child->Name());
    }

    // For failed builds. Every object is linked to its parent or to roots as soon as it exists, so
    // destroying the roots reaches the half-built ones too.
    void FreeAll() {
        for (GameObject* r : roots) World::DestroyDetached(r);
        roots.clear();
    }

    // Turned off for records, which have no object tree in which a path could be looked up.
    bool allowPaths = true;

    static void MarkTemplate(GameObject* g) { g->_isTemplate = true; }
};

// ---------------- AssetDatabase ----------------

void AssetDatabase::SetRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // Root is stored without trailing slashes because FilePath adds its own: "Data//" becomes
    // "Data", while "/" alone is kept. FilePath also compares the root with the source folder as
    // plain text, so a leftover slash would make them differ.
    S().root = std::move(dir);
}

const std::string& AssetDatabase::Root() {
    return S().root;
}

// The first answer wins: the given folder, then a non-empty ROTRUNNER_ASSETS, then a folder near
// the program, then the source tree. The first two are returned without a look at the disk, so a
// wrong one shows up as missing files later.
std::string AssetDatabase::FindRoot(const std::string& explicitDir, const char* argv0) {
    if (!explicitDir.empty()) return explicitDir;
    if (const char* env = std::getenv("ROTRUNNER_ASSETS"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // argv0 is the fallback when the /proc link can't be read. If that gives no path either, exe
    // stays empty and the source tree is used.
    if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
    if (!exe.empty()) {
        // A folder counts only when it holds scenes: an unrelated share/rotrunner stays unused.
        for (auto candidate : {exe.parent_path() / ROTRUNNER_DATA_FROM_BIN, exe.parent_path() / "Assets"})
            if (Files::IsDirectory((candidate / "Scenes").string()))
                return candidate.lexically_normal().string();
    }
    return ROTRUNNER_SOURCE_ASSETS;
}

// Names may have subfolders, as in "Boss/Fire", but each part must be a real name: "a//b", "/a",
// "a/" and "../a" are refused. This keeps a name below its own folder and gives a file one
// spelling as a cache key.
bool AssetDatabase::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        // Read as unsigned so that the bytes of UTF-8 letters, 0x80 and up, pass. As signed
        // characters they would be negative and fail the test for control characters.
        for (unsigned char c : part)
            if (c < 0x20 || c == 0x7f || c == '\\') return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// On success the caller receives the detached roots, and marks go on counting for the new scene
// until SceneLoaded. On failure roots is left as it was and the partial tree is freed.
bool AssetDatabase::BuildScene(std::string_view name, std::vector<GameObject*>& roots, std::string& error) {
    if (!IsValidName(name)) {
        error = "\"" + std::string(name) + "\" is not a valid scene name";
        return false;
    }
    State& s = S();
    // From here on what is loaded counts for this scene; a failed build leaves the current one's.
    s.next.clear();
    s.marking = &s.next;
    Batch batch;
    SceneBuilder b(Shown("Scenes", name, ".json"));
    try {
        Json doc = DataIO::ParseFile(FilePath("Scenes", name, ".json"), b.ctx.file);
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            b.ctx.Fail("a scene file is {\"objects\": [ ... ]}");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") b.ctx.Fail("unknown key \"" + it.key() + "\"");
        for (const Json& o : doc["objects"]) b.BuildObject(o, nullptr);
        b.ResolveAll();
        b.CheckRequirements();
    } catch (const LoadError& e) {
        b.FreeAll();
        error = e.what();
        // Assets loaded before the fault stay in the cache, so their marks are added to the
        // current scene's instead of being dropped.
        s.used.insert(s.next.begin(), s.next.end());
        s.next.clear();
        s.marking = &s.used;
        return false;
    }
    roots = std::move(b.roots);
    return true;
}

// Returns the shared tree itself, owned by the database; BuildObject clones it before changing
// anything. Null means failure, with the reason in error, and nothing is cached, so a later call
// reads the file again.
GameObject* AssetDatabase::LoadTemplate(std::string_view name, std::string& error) {
    State& s = S();
    if (auto it = s.templates.find(name); it != s.templates.end()) {
        UseTemplate(it->second);
        return it->second;
    }
    if (!IsValidName(name)) {
        error = "\"" + std::string(name) + "\" is not a valid template name";
        return nullptr;
    }
    std::string key(name);
    if (s.loadingTemplates.count(key)) {
        error = Shown("Templates", name, ".json") + ": the template contains itself";
        return nullptr;
    }
    // The name stays listed until references are resolved too. If A contains B and B contains A,
    // the inner request for A finds it here and fails instead of recursing without end; an "@A"
    // reference inside A is refused the same way.
    s.loadingTemplates.insert(key);
    std::vector<Asset*> reached;
    Batch batch(&reached);
    SceneBuilder b(Shown("Templates", name, ".json"));
    GameObject* root = nullptr;
    try {
        if (!Files::Exists(FilePath("Templates", name, ".json")))
            throw LoadError("no template \"" + key + "\" (looked for " + b.ctx.file + ")");
        Json doc = DataIO::ParseFile(FilePath("Templates", name, ".json"), b.ctx.file);
        if (!doc.is_object() || !doc.contains("object"))
            b.ctx.Fail("a template file is {\"object\": { ... }}");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "object") b.ctx.Fail("unknown key \"" + it.key() + "\"");
        root = b.BuildObject(doc["object"], nullptr);
        b.ResolveAll();
        b.CheckRequirements();
    } catch (const LoadError& e) {
        b.FreeAll();
        s.loadingTemplates.erase(key);
        error = e.what();
        return nullptr;
    }
    s.loadingTemplates.erase(key);
    SceneBuilder::MarkTemplate(root);
    s.templates[key] = root;
    // Copied, not moved: the Batch still points at the local list and hands it to the enclosing
    // load when this function returns.
    s.reached[root] = reached;
    return root;
}

// Must run before assets of the kind are loaded. Load takes the first kind whose base fits, so a
// more specific base has to be registered before a general one.
void AssetDatabase::RegisterKind(const TypeInfo& base, std::string folder,
                                 std::vector<std::string> extensions, Loader loader, KindHooks hooks) {
    S().kinds.push_back(
        {&base, std::move(folder), std::move(extensions), std::move(loader), std::move(hooks)});
}

namespace {

std::unique_ptr<Asset> LoadRecord(std::string_view name, const std::string& path, const std::string& shown,
                                  const TypeInfo& wanted, std::vector<DataIO::PendingRef>& deferred,
                                  std::string& error) {
    SceneBuilder b(shown);
    b.allowPaths = false;
    // Gives the reader a second list, for references to be loaded on use. Those in pending are
    // resolved before this function returns; Load stores the deferred ones for LoadDeferred.
    b.reader.deferred = &deferred;
    std::unique_ptr<Object> obj;
    try {
        Json doc = DataIO::ParseFile(path, shown);
        if (!doc.is_object()) b.ctx.Fail("a record file is {\"record\": \"Type\", fields...}");
        auto t = doc.find("record");
        if (t == doc.end() || !t->is_string()) b.ctx.Fail("a record needs \"record\": its type name");
        const TypeInfo* type = TypeInfo::Find(t->get<std::string>());
        b.ctx.component = t->get<std::string>();
        if (!type || !type->IsA(Record::StaticType())) b.ctx.Fail("unknown record type");
        // A record of a derived type is accepted where its base is wanted, not the other way
        // round.
        if (!type->IsA(wanted))
            b.ctx.Fail("is a " + type->name + ", but a " + wanted.name + " is wanted here");
        if (!type->create) b.ctx.Fail("an abstract type cannot be a record");
        obj.reset(type->create());
        obj->SetName(std::string(name));
        b.reader.ReadFields(doc, *type, obj.get(), b.ctx, {"record"});
        b.ResolveAll();
    } catch (const LoadError& e) {
        error = e.what();
        return nullptr;
    }
    // The cast holds because the type was checked to be a Record, and so an Asset. Until this
    // point obj owns the record, and a fault frees it half-read.
    return std::unique_ptr<Asset>(static_cast<Asset*>(obj.release()));
}

}  // namespace

Asset* AssetDatabase::Load(const TypeInfo& type, std::string_view name, std::string& error) {
    State& s = S();
    const Kind* kind = nullptr;
    bool isRecord = type.IsA(Record::StaticType());
    if (!isRecord)
        for (auto& k : s.kinds)
            if (type.IsA(*k.base)) {
                kind = &k;
                break;
            }
    if (!isRecord && !kind) {
        error = "no loader for assets of type " + type.name;
        return nullptr;
    }
    std::string folder = isRecord ? "Records" : kind->folder;
    if (!IsValidName(name)) {
        error = "\"" + std::string(name) + "\" is not a valid asset name";
        return nullptr;
    }
    // The key holds folder and name but no extension or type, so two requests of different types
    // can meet the same entry. The cached asset's real type is therefore checked before it is
    // returned.
    std::string key = folder + "/" + std::string(name);
    if (auto it = s.assets.find(key); it != s.assets.end()) {
        if (!it->second->Type().IsA(type)) {
            error = key + " is a " + it->second->Type().name + ", but a " + type.name + " is wanted here";
            return nullptr;
        }
        Use(it->second.get());
        return it->second.get();
    }
    std::vector<Asset*> reached;
    std::vector<DataIO::PendingRef> deferred;
    Batch batch(&reached);
    std::unique_ptr<Asset> a;
    if (isRecord) {
        std::string path = FilePath(folder, name, ".json");
        if (!Files::Exists(path)) {
            error =
                "no record \"" + std::string(name) + "\" (looked for " + Shown(folder, name, ".json") + ")";
            return nullptr;
        }
        a = LoadRecord(name, path, Shown(folder, name, ".json"), type, deferred, error);
    } else {
        std::string looked;
        for (const std::string& ext : kind->extensions) {
            std::string path = FilePath(folder, name, ext);
            if (Files::Exists(path)) {
                // The first file that exists decides: if its loader fails, later extensions are
                // not tried. Clearing looked keeps the loader's error from being overwritten by
                // the "looked for" message below, which is meant for when no file was found.
                a = kind->loader(name, path, error);
                if (!a && error.empty()) error = Shown(folder, name, ext) + ": cannot be loaded";
                looked.clear();
                break;
            }
            looked += (looked.empty() ? "" : ", ") + Shown(folder, name, ext);
        }
        if (!looked.empty())
            error = "no " + type.name + " \"" + std::string(name) + "\" (looked for " + looked + ")";
    }
    if (!a) return nullptr;
    if (a->Name().empty()) a->SetName(std::string(name));
    Asset* raw = a.get();
    s.assets[key] = std::move(a);
    if (!deferred.empty()) s.deferred[raw] = std::move(deferred);
    // Copied because the Batch reads its list again at the end, while deferred can be moved. An
    // empty deferred list is never stored, and LoadDeferred relies on this when it takes the first
    // element.
    if (!reached.empty()) s.reached[raw] = reached;
    // Use isn't called here, as it would put the asset into its own reached list. The Batch does
    // it after removing that list.
    batch.Made(raw);
    return raw;
}

// Resolves a record's deferred references on first request; later calls find no entry and just
// renew the marks. The references write straight into the owner's fields, so the owner must be the
// very object Load returned, not a copy.
bool AssetDatabase::LoadDeferred(const Asset& owner, std::string& error) {
    State& s = S();
    Asset* self = const_cast<Asset*>(&owner);
    if (auto it = s.deferred.find(&owner); it != s.deferred.end()) {
        std::vector<Asset*> reached;
        bool ok = true;
        {
            // The inner block ends the Batch before reached is moved away below, since its
            // destructor still reads the list.
            Batch batch(&reached);
            SceneBuilder b(it->second.front().where.file);
            b.allowPaths = false;
            // A copy, so that after a failure the stored list is complete and the next call can
            // try again. Nested loads may add entries to the map meanwhile; that leaves this
            // iterator valid, as std::map doesn't move its elements.
            b.pending = it->second;
            try {
                b.ResolveAll();
            } catch (const LoadError& e) {
                error = e.what();
                ok = false;
            }
        }
        if (!ok) return false;
        s.deferred.erase(it);
        s.reachedOnUse[&owner] = std::move(reached);
    }
    // The record and what its references reached are used by whoever asked, every time it asks.
    Use(self);
    if (auto it = s.reachedOnUse.find(&owner); it != s.reachedOnUse.end())
        for (Asset* r : it->second) Use(r);
    return true;
}

void AssetDatabase::SceneLoaded() {
    State& s = S();
    // Without a successfully started build waiting there is nothing to swap. Going on would
    // replace the current scene's marks with an empty set.
    if (s.marking != &s.next) return;
    auto used = [&](const Asset& a) { return s.next.count(&a) != 0; };
    // The hooks run before the swap because the predicate looks in next, which is emptied right
    // after. They must ask during the call: a predicate kept for later would give wrong answers.
    for (Kind& k : s.kinds)
        if (k.hooks.releaseUnused) k.hooks.releaseUnused(used);
    s.used.swap(s.next);
    s.next.clear();
    s.marking = &s.used;
}

// Puts an asset made in code under the key Load would use, so a later Load of that name finds it
// without a file. An asset that already has a name keeps it, even if it differs from the key.
void AssetDatabase::Add(const TypeInfo& kind, std::string name, std::unique_ptr<Asset> asset) {
    std::string folder = "Records";
    if (!kind.IsA(Record::StaticType()))
        for (auto& k : S().kinds)
            if (kind.IsA(*k.base)) {
                folder = k.folder;
                break;
            }
    if (asset->Name().empty()) asset->SetName(name);
    S().assets[folder + "/" + name] = std::move(asset);
}

Object* AssetDatabase::CopyObject(const Object& r) {
    return CloneObject(r);
}

// Takes a key such as "Templates/Boss" or "Records/Stage", without extension; an unknown one does
// nothing. The entry leaves the cache, so the next load reads the file anew, while existing
// pointers go on seeing the old object.
void AssetDatabase::Forget(std::string_view path) {
    State& s = S();
    constexpr std::string_view templates = "Templates/";
    if (path.substr(0, templates.size()) == templates) {
        if (auto it = s.templates.find(path.substr(templates.size())); it != s.templates.end()) {
            s.retiredTemplates.push_back(it->second);
            s.templates.erase(it);
        }
        return;
    }
    if (auto it = s.assets.find(path); it != s.assets.end()) {
        s.retiredAssets.push_back(std::move(it->second));
        s.assets.erase(it);
    }
}

// Frees everything loaded, retired objects included, so no pointer from Load or LoadTemplate may
// be used afterwards. The tables keyed by address are emptied as well, as a new object could get a
// freed address. The root and the registered kinds stay, so loading can start again at once.
void AssetDatabase::Clear() {
    State& s = S();
    s.assets.clear();
    s.retiredAssets.clear();
    for (auto& [n, t] : s.templates) World::DestroyDetached(t);
    s.templates.clear();
    s.deferred.clear();
    s.reached.clear();
    s.reachedOnUse.clear();
    s.used.clear();
    s.next.clear();
    s.marking = &s.used;
    for (GameObject* t : s.retiredTemplates) World::DestroyDetached(t);
    s.retiredTemplates.clear();
}

}  // namespace Engine
