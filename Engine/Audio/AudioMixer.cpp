/*
 * Turns a mixer file into a flat, depth-first list of volume groups and a table of exposed names,
 * and answers gain and lookup questions about them. The registration at the end gives the asset
 * database a loader that reads the text and calls FromJsonText; there MixerReader recurses through
 * the groups, AddGroup lists each one, and Expose then ties parameter names to groups already
 * listed. A group holds two volumes, the live one that SetFloat changes and the file's, which
 * ClearFloat brings back. Levels pass down through the parent links, not through the list order.
 */
#include "Engine/Audio/AudioMixer.h"

#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/FieldReader.h"
#include "Engine/Data/Files.h"

namespace Engine {

RR_REGISTER(AudioMixer, Engine::Asset) {}

namespace {

// Every group of `path` ("Master/Music") as whole names, compared with those of `sub` in a row.
bool PathHolds(std::string_view path, std::string_view sub) {
    // An empty query matches every group.
    if (sub.empty()) return true;
    size_t at = 0;
    // A hit counts only between slashes or the ends of the path. In "Master/MusicBox/Music" the
    // query "Music" first hits at 7, where a "B" follows, so the search steps on and accepts the
    // hit at 16.
    while ((at = path.find(sub, at)) != std::string_view::npos) {
        bool startOk = at == 0 || path[at - 1] == '/';
        size_t end = at + sub.size();
        bool endOk = end == path.size() || path[end] == '/';
        if (startOk && endOk) return true;
        ++at;
    }
    return false;
}

using DataIO::Json;

// Adds groups to `mixer` as it walks, so a failure partway leaves some behind for the caller to
// clear. `error` holds the first failure, since the walk stops there.
struct MixerReader {
    AudioMixer& mixer;
    const std::string& file;
    std::string error;

    bool Fail(const std::string& where, const std::string& what) {
        error = file + ": " + where + ": " + what;
        return false;
    }

    bool Group(const Json& g, AudioMixerGroup* parent, const std::string& where) {
        if (!g.is_object())
            return Fail(where, "a group is {\"name\": ..., \"volume\": dB, \"children\": [...]}");
        for (auto it = g.begin(); it != g.end(); ++it)
            if (it.key() != "name" && it.key() != "volume" && it.key() != "children")
                return Fail(where, "unknown field \"" + it.key() + "\" (name, volume, children)");
        auto name = g.find("name");
        if (name == g.end() || !name->is_string() || name->get<std::string>().empty() ||
            name->get<std::string>().find('/') != std::string::npos)
            return Fail(where + ", field \"name\"", "a group needs a name without \"/\"");
        // From here on messages name the group by its full path instead of its place in the list.
        std::string here =
            "group \"" + (parent ? parent->Path() + "/" : "") + name->get<std::string>() + "\"";
        float volume = 0;
        if (auto v = g.find("volume"); v != g.end()) {
            if (!v->is_number() || !DataIO::FitsFloat(*v))
                return Fail(here + ", field \"volume\"", "expected decibels (a number)");
            volume = v->get<float>();
        }
        // The group goes in before its children, which need it as their parent. The pointer stays
        // good while the list grows, because the list holds unique_ptrs.
        AudioMixerGroup* group = mixer.AddGroup(name->get<std::string>(), parent, volume);
        if (auto c = g.find("children"); c != g.end()) {
            if (!c->is_array()) return Fail(here + ", field \"children\"", "expected a list of groups");
            for (size_t i = 0; i < c->size(); ++i)
                if (!Group((*c)[i], group, here + ", children[" + std::to_string(i) + "]")) return false;
        }
        return true;
    }
};

}  // namespace

// Master at -6 dB and Music at -3 dB give about 0.501 × 0.708 = 0.355. One group at -80 dB or
// below silences everything under it.
float AudioMixerGroup::EffectiveGain() const {
    float g = 1;
    for (const AudioMixerGroup* p = this; p; p = p->_parent) g *= AudioMixer::DecibelsToGain(p->_volumeDb);
    return g;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent, float volumeDb) {
    auto g = std::make_unique<AudioMixerGroup>();
    // The path copies the name, so it must be built before the name is moved away.
    g->_path = parent ? parent->_path + "/" + name : name;
    g->_name = std::move(name);
    g->_parent = parent;
    g->_mixer = this;
    g->_volumeDb = g->_fileVolumeDb = volumeDb;
    // Depth-first order: after the parent's last descendant.
    size_t at = _groups.size();
    // With Master, Master/Sounds and Music listed, a new child of Master starts at 1, passes
    // Master/Sounds and lands at 2, before Music. The slash in the prefix keeps a sibling such as
    // "MasterB" from passing as a descendant.
    if (parent) {
        for (size_t i = 0; i < _groups.size(); ++i)
            if (_groups[i].get() == parent) {
                at = i + 1;
                while (at < _groups.size() && _groups[at]->_path.starts_with(parent->_path + "/")) ++at;
            }
    }
    AudioMixerGroup* raw = g.get();
    _groups.insert(_groups.begin() + static_cast<std::ptrdiff_t>(at), std::move(g));
    return raw;
}

// Refuses a null group, a group of another mixer and a name already taken, so a name leads to one
// group; several names may share a group.
bool AudioMixer::Expose(std::string parameter, AudioMixerGroup* group) {
    if (!group || group->_mixer != this || FindExposed(parameter)) return false;
    _exposed.push_back({std::move(parameter), group});
    return true;
}

// With a capacity of 0 nothing is written, so `out` may be nullptr for a plain count.
int AudioMixer::FindMatchingGroups(std::string_view subPath, AudioMixerGroup** out, int capacity) const {
    int n = 0;
    for (auto& g : _groups)
        if (PathHolds(g->_path, subPath)) {
            if (n < capacity) out[n] = g.get();
            ++n;
        }
    return n;
}

// Two passes, so a top group "Music" wins over "Master/Music" even when that one is listed
// earlier.
AudioMixerGroup* AudioMixer::FindGroup(std::string_view pathOrName) const {
    for (auto& g : _groups)
        if (g->_path == pathOrName) return g.get();
    for (auto& g : _groups)
        if (g->_name == pathOrName) return g.get();
    return nullptr;
}

// The result points into _exposed and is good only until the next Expose or reload.
const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view name) const {
    for (auto& e : _exposed)
        if (e.name == name) return &e;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const Exposed* e = FindExposed(parameter);
    // An infinite or NaN level would spread through the product in EffectiveGain to every group
    // below.
    if (!e || !std::isfinite(decibels)) return false;
    e->group->_volumeDb = decibels;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    const Exposed* e = FindExposed(parameter);
    if (!e) return false;
    decibels = e->group->_volumeDb;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    const Exposed* e = FindExposed(parameter);
    if (!e) return false;
    e->group->_volumeDb = e->group->_fileVolumeDb;
    return true;
}

// -20 dB gives 0.1, and the boost stops at +20 dB, a gain of 10. Without the cut at -80 the
// formula would still give 0.0001 there, not silence.
float AudioMixer::DecibelsToGain(float db) {
    if (db <= -80.f) return 0;
    return std::pow(10.f, std::min(db, 20.f) / 20.f);
}

// 0.0001 is the gain of -80 dB, so the floor meets the curve, and zero or negative gains stay away
// from the logarithm. 0.5 gives about -6 dB.
float AudioMixer::GainToDecibels(float gain) {
    return gain <= 0.0001f ? -80.f : 20.f * std::log10(gain);
}

// Parses before it clears: text that is not JSON leaves the mixer as it was, while a later failure
// leaves it empty. Once cleared, the old groups are destroyed, so pointers to them must not
// outlive this call.
bool AudioMixer::FromJsonText(std::string_view text, const std::string& shownName, std::string& error) {
    Json doc;
    try {
        doc = DataIO::Parse(text, shownName);
    } catch (const DataIO::LoadError& e) {
        // Relies on the parser's message beginning with `shownName` and ": ", which are cut off so
        // the name is not shown twice.
        error = shownName + ": not valid JSON (" + std::string(e.what()).substr(shownName.size() + 2) + ")";
        return false;
    }
    _groups.clear();
    _exposed.clear();
    MixerReader r{*this, shownName, {}};
    auto fail = [&](bool ok) {
        if (ok) return true;
        error = r.error;
        _groups.clear();
        _exposed.clear();
        return false;
    };
    if (!doc.is_object())
        return fail(r.Fail("top level", "a mixer file is {\"groups\": [...], \"exposed\": {...}}"));
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "groups" && it.key() != "exposed")
            return fail(r.Fail("top level", "unknown field \"" + it.key() + "\" (groups, exposed)"));
    auto groups = doc.find("groups");
    if (groups == doc.end() || !groups->is_array() || groups->empty())
        return fail(r.Fail("field \"groups\"", "a mixer needs a list of groups"));
    for (size_t i = 0; i < groups->size(); ++i)
        if (!r.Group((*groups)[i], nullptr, "groups[" + std::to_string(i) + "]")) return fail(false);
    // Comes after all groups are in, since FindGroup sees only what is already listed.
    if (auto ex = doc.find("exposed"); ex != doc.end()) {
        if (!ex->is_object())
            return fail(r.Fail("field \"exposed\"", "expected {\"Parameter\": \"Group/Path\"}"));
        for (auto it = ex->begin(); it != ex->end(); ++it) {
            std::string where = "exposed parameter \"" + it.key() + "\"";
            if (!it->is_string()) return fail(r.Fail(where, "expected a group path"));
            AudioMixerGroup* g = FindGroup(it->get<std::string>());
            if (!g) return fail(r.Fail(where, "no group \"" + it->get<std::string>() + "\""));
            if (!Expose(it.key(), g)) return fail(r.Fail(where, "exposed twice"));
        }
    }
    return true;
}

namespace {
// The value is not used; it exists so that the registration runs during static initialization.
[[maybe_unused]] const bool MixerKind = [] {
    AssetDatabase::RegisterKind(
        AudioMixer::StaticType(), "Mixers", {".json"},
        [](std::string_view name, const std::string& path, std::string& error) -> std::unique_ptr<Asset> {
            std::string text, why;
            std::string shown = "Mixers/" + std::string(name) + ".json";
            if (!Files::ReadAllText(path, text, &why)) {
                error = shown + ": cannot be read (" + why + ")";
                return nullptr;
            }
            auto m = std::make_unique<AudioMixer>();
            if (!m->FromJsonText(text, shown, error)) return nullptr;
            return m;
        });
    return true;
}();
}  // namespace

}  // namespace Engine
