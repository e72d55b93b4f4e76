/*
 * Keeps one process-wide list of layer names, whose positions are the sorting order, and turns
 * names into those positions. Load checks the JSON list and passes it to Set, which replaces the
 * names; an index obtained before that may then stand for another layer, so it has to be looked up
 * again.
 */
#include "Engine/Render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "Engine/Core/Log.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/FieldReader.h"
#include "Engine/Data/Files.h"

namespace Engine::SortingLayers {

namespace {
struct State {
    std::vector<std::string> names{"Background", "Default", "Foreground", "Effects", "UI"};
    std::set<std::string, std::less<>> warned;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int IndexOf(std::string_view name) {
    State& s = S();
    for (size_t i = 0; i < s.names.size(); ++i)
        if (s.names[i] == name) return static_cast<int>(i);
    if (s.warned.find(name) == s.warned.end()) {
        s.warned.emplace(name);
        Log::Warning("unknown sorting layer \"" + std::string(name) + "\", drawn on \"Default\"");
    }
    for (size_t i = 0; i < s.names.size(); ++i)
        if (s.names[i] == "Default") return static_cast<int>(i);
    return 0;
}

const std::vector<std::string>& Names() {
    return S().names;
}

void Set(std::vector<std::string> names) {
    // A list without "Default" gets it at the back: {"A", "B"} becomes Default 0, A 1, B 2, so the
    // fallback in IndexOf finds it.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    S().names = std::move(names);
    // A name already warned about may be reported once more under the new list.
    S().warned.clear();
}

bool Load(std::string& error) {
    std::string path = AssetDatabase::Root() + "/Render/SortingLayers.json";
    // No file is no error: the current list stays, whether built in or set earlier.
    if (!Files::Exists(path)) return true;
    DataIO::Context ctx;
    ctx.file = "Render/SortingLayers.json";
    try {
        DataIO::Json doc = DataIO::ParseFile(path, ctx.file);
        ctx.fields = {"layers"};
        auto l = doc.is_object() ? doc.find("layers") : doc.end();
        if (l == doc.end() || !l->is_array()) ctx.Fail("expected {\"layers\": [names, back to front]}");
        std::vector<std::string> names;
        for (auto& v : *l) {
            if (!v.is_string() || v.get<std::string>().empty()) ctx.Fail("layer names are non-empty texts");
            if (std::find(names.begin(), names.end(), v.get<std::string>()) != names.end())
                ctx.Fail("the layer \"" + v.get<std::string>() + "\" is listed twice");
            names.push_back(v.get<std::string>());
        }
        // Reached only once every entry has passed, so a bad one cannot leave half a list behind.
        Set(std::move(names));
        return true;
    } catch (const DataIO::LoadError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace Engine::SortingLayers
