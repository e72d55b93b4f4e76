/*
 * Builds animator controllers from JSON and answers lookups by name or hash. LoadControllerFile
 * parses the document and reads the parameters first, then each layer's states, then its default
 * and transitions, because the later parts turn names into indices of the earlier ones. Prepare
 * then runs over the finished object, fills in hashes, the shared clip table and the transition
 * lists, and marks it prepared. The readers share one Context whose field path tracks the place
 * being read, and they count on its Fail not returning, so the lines after a check assume it held.
 */
#include "Engine/Animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/AnimationData.h"
#include "Engine/Core/Register.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/FieldReader.h"

namespace Engine {

RR_REGISTER(AnimatorController, Engine::Asset) {}

// Both kinds live under Assets/Animations, in folders of their own so a clip and a controller may share a
// name ("Transition").
[[maybe_unused]] static const bool rr_animationKinds = [] {
    // Runs during static initialisation: the constant exists only so that its initialiser
    // registers both loaders.
    AssetDatabase::RegisterKind(AnimationClip::StaticType(), ClipFolder, {".json"}, &LoadClipFile);
    AssetDatabase::RegisterKind(AnimatorController::StaticType(), ControllerFolder, {".json"},
                                &LoadControllerFile);
    return true;
}();

// Each byte is mixed in by XOR before the multiplication, and the unsigned arithmetic wraps at 32
// bits by definition. An empty name skips the loop and gives the starting value, -2128831035 as an
// int.
int AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Bytes must be read as unsigned. Where char is signed, a byte such as 0xC3 would be
    // sign-extended and would flip the upper 24 bits of h as well.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Values from 2^31 upwards come out negative, so a negative hash is valid and cannot be used
    // to mean "none".
    return static_cast<int>(h);
}

int AnimatorLayer::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Compares the hashes stored by Prepare, which are 0 before it has run, so until then look states
// up by name. Taking the first match is enough because Prepare refuses two equal hashes in one
// layer; different layers may repeat a name.
int AnimatorLayer::FindState(int h) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == h) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// Depends on Prepare in the same way: it stores the hashes and rejects two parameters that share
// one.
int AnimatorController::FindParameter(int h) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == h) return static_cast<int>(i);
    return -1;
}

// Stops at the first fault and returns false, which can leave the derived tables partly filled. It
// may be run again after the controller is edited, since each table is rebuilt from empty.
bool AnimatorController::Prepare(std::string& error) {
    // Cleared before any check, so a controller that passed earlier does not still count as
    // prepared when this run fails.
    _prepared = false;
    std::string where = source.empty() ? Name() : source;
    // Returns false so that a check can report and leave in one statement. A message reads like:
    // Animations/Controllers/Hero.json: field "layers[0].default": not a state of this layer.
    auto fail = [&](const std::string& field, const std::string& what) {
        error = where + ": field \"" + field + "\": " + what;
        return false;
    };
    for (size_t p = 0; p < parameters.size(); ++p) {
        AnimatorParameter& par = parameters[p];
        std::string field = "parameters." + par.name;
        if (par.name.empty()) return fail("parameters", "a parameter needs a name");
        par.hash = AnimatorHash(par.name);
        // Looking only at earlier entries covers each pair once, and their hashes are already
        // filled in.
        for (size_t q = 0; q < p; ++q) {
            if (parameters[q].name == par.name) return fail(field, "two parameters have this name");
            // Reached only when the names differ. With equal hashes, a lookup by hash would find
            // the first parameter and never the second.
            if (parameters[q].hash == par.hash)
                return fail(field,
                            "the name's hash equals that of \"" + parameters[q].name + "\"; rename one");
        }
    }
    if (layers.empty()) return fail("layers", "a controller needs at least one layer");
    clips.clear();
    for (size_t l = 0; l < layers.size(); ++l) {
        AnimatorLayer& layer = layers[l];
        std::string lf = "layers[" + std::to_string(l) + "]";
        if (layer.states.empty()) return fail(lf + ".states", "a layer needs at least one state");
        if (layer.defaultState < 0 || layer.defaultState >= static_cast<int>(layer.states.size()))
            return fail(lf + ".default", "not a state of this layer");
        for (size_t s = 0; s < layer.states.size(); ++s) {
            AnimatorState& st = layer.states[s];
            std::string sf = lf + ".states[" + std::to_string(s) + "]";
            if (st.name.empty()) return fail(sf + ".name", "a state needs a name");
            if (st.name == "*") return fail(sf + ".name", "\"*\" stands for any state in transitions");
            // Written as a negated comparison so that NaN, which compares false with everything,
            // is refused too. Infinity needs the separate test; 0 is accepted.
            if (!(st.speed >= 0) || !std::isfinite(st.speed)) return fail(sf + ".speed", "must be 0 or more");
            st.hash = AnimatorHash(st.name);
            for (size_t o = 0; o < s; ++o) {
                if (layer.states[o].name == st.name)
                    return fail(sf + ".name", "two states of the layer have this name");
                if (layer.states[o].hash == st.hash)
                    return fail(sf + ".name", "the name's hash equals that of \"" + layer.states[o].name +
                                                  "\"; rename one");
            }
            st.clipIndex = -1;
            if (st.clip) {
                auto it = std::find(clips.begin(), clips.end(), st.clip);
                // When the clip is not in the table yet, the distance to the end equals the index
                // push_back is about to give it. With clips {A, B}, a state using C gets 2 and C
                // is then stored at 2; another state using A gets 0. A state without a clip keeps
                // -1.
                st.clipIndex = static_cast<int>(it - clips.begin());
                if (it == clips.end()) clips.push_back(st.clip);
            }
        }
        layer.anyTransitions.clear();
        // One list per state, empty ones included, so a state index can be used directly as a
        // subscript.
        layer.stateTransitions.assign(layer.states.size(), {});
        for (size_t t = 0; t < layer.transitions.size(); ++t) {
            const AnimatorTransition& tr = layer.transitions[t];
            std::string tf = lf + ".transitions[" + std::to_string(t) + "]";
            int n = static_cast<int>(layer.states.size());
            // AnyState is -1, so it has to be let through before the range test.
            if (tr.from != AnimatorTransition::AnyState && (tr.from < 0 || tr.from >= n))
                return fail(tf + ".from", "not a state of this layer");
            if (tr.to < 0 || tr.to >= n) return fail(tf + ".to", "not a state of this layer");
            // An empty condition list holds trivially, so without onEnd such a transition would be
            // taken at once every time.
            if (!tr.onEnd && tr.conditions.empty())
                return fail(tf, "a transition needs \"onEnd\": true or conditions in \"when\"");
            for (const AnimatorCondition& c : tr.conditions)
                if (c.parameter < 0 || c.parameter >= static_cast<int>(parameters.size()))
                    return fail(tf + ".when", "not a parameter of this controller");
            // Indices are appended in file order, which is also the order of priority within each
            // list. Transitions from state 1, any state and state 1 again give anyTransitions {1}
            // and stateTransitions[1] {0, 2}.
            if (tr.from == AnimatorTransition::AnyState)
                layer.anyTransitions.push_back(static_cast<int>(t));
            else
                layer.stateTransitions[static_cast<size_t>(tr.from)].push_back(static_cast<int>(t));
        }
    }
    _prepared = true;
    return true;
}

// ---------------- loading ----------------

namespace {

using DataIO::Context;
using DataIO::Json;

// Refusing unknown keys turns a misspelt optional key into an error instead of a silently used
// default.
void OnlyKeys(const Json& j, std::initializer_list<const char*> keys, Context& ctx, const char* what) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) ctx.Fail("unknown key \"" + it.key() + "\" in " + what);
    }
}

// A missing optional key gives an empty string, and callers treat the two alike. A required key
// may still hold empty text, so a caller that cannot accept that must test for it.
std::string Text(const Json& j, const char* key, Context& ctx, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) ctx.Fail(std::string("needs \"") + key + "\"");
        return {};
    }
    ctx.fields.push_back(key);
    if (!it->is_string()) ctx.Fail("expected a text");
    ctx.fields.pop_back();
    return it->get<std::string>();
}

// Needs the layer's states to be read already. It searches by name because the hashes are not
// filled in until Prepare.
int StateByName(const AnimatorLayer& layer, const std::string& name, Context& ctx) {
    int s = layer.FindState(name);
    if (s < 0) {
        std::string known;
        for (auto& st : layer.states) known += (known.empty() ? "" : ", ") + st.name;
        ctx.Fail("no state \"" + name + "\" in this layer (states: " + known + ")");
    }
    return s;
}

// Keys left out keep the defaults of AnimatorState: no clip, speed 1 and looping as the clip says.
void ReadState(const Json& j, AnimatorState& st, Context& ctx) {
    if (!j.is_object()) ctx.Fail("a state is {\"name\", \"clip\", \"speed\", \"loop\"}");
    OnlyKeys(j, {"name", "clip", "speed", "loop"}, ctx, "a state");
    st.name = Text(j, "name", ctx, true);
    if (st.name.empty()) ctx.Fail("a state needs a name");
    std::string clip = Text(j, "clip", ctx, false);
    if (!clip.empty()) {
        ctx.fields.push_back("clip");
        std::string error;
        // Loading a controller loads its clips as well, and one clip that cannot be loaded fails
        // the whole controller.
        st.clip = AssetDatabase::Load<AnimationClip>(clip, error);
        if (!st.clip) ctx.Fail(error);
        ctx.fields.pop_back();
    }
    if (auto s = j.find("speed"); s != j.end()) {
        ctx.fields.push_back("speed");
        if (!s->is_number() || s->get<double>() < 0) ctx.Fail("expected a number, 0 or more");
        st.speed = DataIO::FloatOf(*s, ctx);
        ctx.fields.pop_back();
    }
    if (auto l = j.find("loop"); l != j.end()) {
        ctx.fields.push_back("loop");
        if (!l->is_boolean()) ctx.Fail("expected true or false (leave it out to use the clip's own)");
        st.loop = l->get<bool>() ? StateLoop::Loop : StateLoop::Once;
        ctx.fields.pop_back();
    }
}

// Resolves names to indices, so the controller's parameters and all states of the layer must be in
// place first.
void ReadTransition(const Json& j, const AnimatorController& c, AnimatorLayer& layer, AnimatorTransition& tr,
                    Context& ctx) {
    if (!j.is_object()) ctx.Fail("a transition is {\"from\", \"to\", \"onEnd\", \"when\"}");
    OnlyKeys(j, {"from", "to", "onEnd", "when", "duration"}, ctx, "a transition");
    std::string from = Text(j, "from", ctx, true);
    ctx.fields.push_back("from");
    // The star cannot clash with a real state because ReadLayer refuses that name. For the same
    // reason a star in "to" fails the lookup.
    tr.from = from == "*" ? AnimatorTransition::AnyState : StateByName(layer, from, ctx);
    ctx.fields.pop_back();
    std::string to = Text(j, "to", ctx, true);
    ctx.fields.push_back("to");
    tr.to = StateByName(layer, to, ctx);
    ctx.fields.pop_back();
    if (auto e = j.find("onEnd"); e != j.end()) {
        ctx.fields.push_back("onEnd");
        if (!e->is_boolean()) ctx.Fail("expected true or false");
        tr.onEnd = e->get<bool>();
        ctx.fields.pop_back();
    }
    // The key is accepted only with the value 0, and nothing is stored for it.
    if (auto d = j.find("duration"); d != j.end()) {
        ctx.fields.push_back("duration");
        if (!d->is_number() || d->get<double>() != 0)
            ctx.Fail("transitions switch at once: the duration can only be 0");
        ctx.fields.pop_back();
    }
    if (auto w = j.find("when"); w != j.end()) {
        ctx.fields.push_back("when");
        if (!w->is_object()) ctx.Fail("expected {\"Parameter\": true or false, ...}");
        for (auto it = w->begin(); it != w->end(); ++it) {
            ctx.fields.push_back(it.key());
            int p = c.FindParameter(it.key());
            if (p < 0) ctx.Fail("no parameter of that name in \"parameters\"");
            if (!it->is_boolean()) ctx.Fail("expected true or false");
            // Stores the parameter's index, not its name. With Walk at 0 and Open at 1, {"Open":
            // true} becomes the condition {1, true}.
            tr.conditions.push_back({p, it->get<bool>()});
            ctx.fields.pop_back();
        }
        ctx.fields.pop_back();
    }
    if (!tr.onEnd && tr.conditions.empty())
        ctx.Fail("a transition needs \"onEnd\": true or conditions in \"when\"");
}

void ReadLayer(const Json& j, const AnimatorController& c, AnimatorLayer& layer, Context& ctx) {
    if (!j.is_object()) ctx.Fail("a layer is {\"name\", \"default\", \"states\", \"transitions\"}");
    OnlyKeys(j, {"name", "default", "states", "transitions"}, ctx, "a layer");
    layer.name = Text(j, "name", ctx, false);
    auto states = j.find("states");
    ctx.fields.push_back("states");
    if (states == j.end() || !states->is_array() || states->empty())
        ctx.Fail("a layer needs a list of states");
    // Sized once up front, so each state is filled in place.
    layer.states.resize(states->size());
    for (size_t s = 0; s < states->size(); ++s) {
        ctx.fields.push_back("[" + std::to_string(s) + "]");
        ReadState((*states)[s], layer.states[s], ctx);
        // Duplicates must be caught before names are resolved, since StateByName would settle on
        // the first match.
        for (size_t o = 0; o < s; ++o)
            if (layer.states[o].name == layer.states[s].name)
                ctx.Fail("two states of the layer are named \"" + layer.states[s].name + "\"");
        if (layer.states[s].name == "*")
            ctx.Fail("\"*\" stands for any state in transitions and cannot name a state");
        ctx.fields.pop_back();
    }
    ctx.fields.pop_back();
    // Without a default, or with an empty one, defaultState stays 0, the first state listed.
    std::string def = Text(j, "default", ctx, false);
    if (!def.empty()) {
        ctx.fields.push_back("default");
        layer.defaultState = StateByName(layer, def, ctx);
        ctx.fields.pop_back();
    }
    if (auto t = j.find("transitions"); t != j.end()) {
        ctx.fields.push_back("transitions");
        if (!t->is_array()) ctx.Fail("expected a list of transitions");
        layer.transitions.resize(t->size());
        for (size_t i = 0; i < t->size(); ++i) {
            ctx.fields.push_back("[" + std::to_string(i) + "]");
            ReadTransition((*t)[i], c, layer, layer.transitions[i], ctx);
            ctx.fields.pop_back();
        }
        ctx.fields.pop_back();
    }
}

}  // namespace

// Returns null with the message in error on failure; the half-built controller is then released by
// its unique_ptr.
std::unique_ptr<Asset> LoadControllerFile(std::string_view name, const std::string& path,
                                          std::string& error) {
    Context ctx;
    ctx.file = std::string(ControllerFolder) + "/" + std::string(name) + ".json";
    auto c = std::make_unique<AnimatorController>();
    c->SetName(std::string(name));
    c->source = ctx.file;
    try {
        Json doc = DataIO::ParseFile(path, ctx.file);
        if (!doc.is_object()) ctx.Fail("a controller file is {\"parameters\": {...}, \"layers\": [...]}");
        OnlyKeys(doc, {"parameters", "layers"}, ctx, "a controller");
        // Parameters are optional, but they have to be read before the layers, whose "when"
        // entries look them up.
        if (auto p = doc.find("parameters"); p != doc.end()) {
            ctx.fields.push_back("parameters");
            if (!p->is_object()) ctx.Fail("expected {\"Name\": default true or false, ...}");
            for (auto it = p->begin(); it != p->end(); ++it) {
                ctx.fields.push_back(it.key());
                if (it.key().empty()) ctx.Fail("a parameter needs a name");
                if (!it->is_boolean()) ctx.Fail("parameters are booleans: give the default, true or false");
                // The hash is left at 0 here for Prepare to fill.
                c->parameters.push_back({it.key(), it->get<bool>(), 0});
                ctx.fields.pop_back();
            }
            ctx.fields.pop_back();
        }
        auto layers = doc.find("layers");
        ctx.fields.push_back("layers");
        if (layers == doc.end() || !layers->is_array() || layers->empty())
            ctx.Fail("a controller needs a list of layers");
        c->layers.resize(layers->size());
        for (size_t l = 0; l < layers->size(); ++l) {
            ctx.fields.push_back("[" + std::to_string(l) + "]");
            ReadLayer((*layers)[l], *c, c->layers[l], ctx);
            ctx.fields.pop_back();
        }
        ctx.fields.pop_back();
    } catch (const DataIO::LoadError& e) {
        error = e.what();
        return nullptr;
    }
    // Fills the derived tables and also catches what the readers do not test, such as two
    // different names with the same hash.
    if (!c->Prepare(error)) return nullptr;
    return c;
}

}  // namespace Engine
