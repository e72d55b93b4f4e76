#pragma once
// Finds and loads the game's data by name: scenes, templates, records and the asset kinds that platform
// modules register. Names are relative paths without extension ("Enemies/PeaShooter"); they never leave
// the asset folder.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Data/Asset.h"

namespace Engine {

class AssetDatabase {
public:
    // The folder that holds Scenes/, Templates/, Records/ and the other kinds.
    static void SetRoot(std::string dir);
    static const std::string& Root();
    // Finds the data folder: an explicit choice (--datadir), $ROTRUNNER_ASSETS, the installed data
    // (share/rotrunner beside the program's bin folder), Assets next to the program, or the source
    // tree's Assets (a program run from its build tree).
    static std::string FindRoot(const std::string& explicitDir, const char* argv0);

    // A name is a relative path of plain parts: no empty part, no "." or "..", no backslash, no
    // leading "/" and no control character.
    static bool IsValidName(std::string_view name);

    // Scenes: builds the named scene's objects detached and unawakened, in file order.
    static bool BuildScene(std::string_view name, std::vector<GameObject*>& roots, std::string& error);
    // Templates are loaded once and kept; copies are made with World::Instantiate.
    static GameObject* LoadTemplate(std::string_view name, std::string& error);

    // Asset kinds. A loader makes the asset from the file the name leads to.
    using Loader = std::function<std::unique_ptr<Asset>(std::string_view name, const std::string& path,
                                                        std::string& error)>;
    // What a kind may do beyond loading. `endBatch` runs when the outermost load (a scene, a template,
    // one asset asked for by code) is done, so the kind can finish what it started for all of them at
    // once (sprites: pack what was read into shared atlas pages). `releaseUnused` runs after a scene
    // has loaded, with the test of what that scene uses: the kind lets go of the content (pixels,
    // samples) of the rest, keeping each asset itself, which must bring its content back if used again.
    struct KindHooks {
        std::function<void()> endBatch;
        std::function<void(const std::function<bool(const Asset&)>& used)> releaseUnused;
    };
    static void RegisterKind(const TypeInfo& base, std::string folder, std::vector<std::string> extensions,
                             Loader loader, KindHooks hooks = {});
    // Loads (once) the asset of `type` with that name; nullptr and a message when it cannot.
    static Asset* Load(const TypeInfo& type, std::string_view name, std::string& error);
    template <class T>
    static T* Load(std::string_view name, std::string& error) {
        return static_cast<T*>(Load(T::StaticType(), name, error));
    }
    // Loads the references of `owner`'s fields that are loaded on use (RR_FIELD_LOADED_ON_USE); true at
    // once when there are none left. A failure names the record's file and field, and a later call
    // tries again.
    static bool LoadDeferred(const Asset& owner, std::string& error);

    // What a scene uses: everything loaded or looked up while the scene was built and woken, and what
    // those templates and records reached when they were loaded. Called by the application once a
    // scene has replaced the last one; the kinds release the content of what is no longer used.
    static void SceneLoaded();

    // Adds an asset made in code (tests, generated content) under a name.
    static void Add(const TypeInfo& kind, std::string name, std::unique_ptr<Asset> asset);

    // An independent copy of a shared record.
    template <class T>
    static std::unique_ptr<T> CopyRecord(const T& r) {
        return std::unique_ptr<T>(static_cast<T*>(CopyObject(r)));
    }
    static Object* CopyObject(const Object& r);

    // Forgets one loaded asset or template, named by its path under the root without extension
    // ("Records/Stages/Meadow", "Templates/Stages/Meadow"), so that the next load reads its file again
    // (a file rewritten while the game runs). What was loaded stays alive: objects and scenes that
    // point to it keep working until Clear.
    static void Forget(std::string_view path);
    // Forgets every loaded asset and template (tests).
    static void Clear();
};

}  // namespace Engine
