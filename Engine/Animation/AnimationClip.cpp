/*
 * Turns clip files into checked clips and answers what a curve's value is at a given time.
 * LoadClipFile parses the JSON and hands each curve and event to its reader; a curve's property
 * name is resolved to a target and value kind first, because that kind decides how its keys are
 * read. Prepare then checks the key order the lookups rely on and sorts the events. Failures while
 * reading are thrown and come out of LoadClipFile as a null result with a message.
 */
#include "Engine/Animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/AnimationData.h"
#include "Engine/Core/Register.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/FieldReader.h"

namespace Engine {

// Curves and events are not registered fields; LoadClipFile fills them with its own readers.
RR_REGISTER(AnimationClip, Engine::Asset) {
    RR_FIELD(length);
    RR_FIELD(loop);
}

using DataIO::Context;
using DataIO::Json;

// ---------------- curves ----------------

bool ClipCurve::SetProperty(std::string_view name, std::string& error) {
    property = std::string(name);
    component = nullptr;
    field = nullptr;
    static const struct {
        const char* name;
        CurveTarget target;
        CurveValue value;
    } own[] = {
        {"localPosition.x", CurveTarget::LocalPositionX, CurveValue::Float},
        {"localPosition.y", CurveTarget::LocalPositionY, CurveValue::Float},
        {"localEulerAngles.z", CurveTarget::LocalEulerZ, CurveValue::Float},
        {"localScale.x", CurveTarget::LocalScaleX, CurveValue::Float},
        {"localScale.y", CurveTarget::LocalScaleY, CurveValue::Float},
        {"active", CurveTarget::Active, CurveValue::Bool},
    };
    for (auto& o : own)
        if (name == o.name) {
            target = o.target;
            value = o.value;
            return true;
        }
    size_t dot = name.find('.');
    // Refuses a name without a dot, and one with nothing before the first dot or after it, such as
    // ".color" or "SpriteRenderer.".
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) {
        error =
            "unknown property \"" + property +
            "\" (localPosition.x, localPosition.y, localEulerAngles.z, localScale.x, localScale.y, active, "
            "or \"ComponentType.field\")";
        return false;
    }
    // Split at the first dot, so "BoxCollider2D.size.x" gives the type "BoxCollider2D" and the
    // field "size.x".
    std::string_view typeName = name.substr(0, dot), fieldName = name.substr(dot + 1);
    const TypeInfo* type = TypeInfo::Find(typeName);
    if (!type || type->category != TypeCategory::Component) {
        error = "unknown property \"" + property + "\": \"" + std::string(typeName) +
                "\" is not a component type (the object's own are localPosition.x, localPosition.y, "
                "localEulerAngles.z, localScale.x, localScale.y and active)";
        return false;
    }
    component = type;
    // The full name is tried before any channel split, so a registered field with a dot in its
    // name wins.
    const FieldInfo* f = type->FindField(fieldName);
    channel = -1;
    if (size_t sub = fieldName.rfind('.'); !f && sub != std::string_view::npos) {
        // One channel of a vector or colour: "size.x", "color.a".
        const FieldInfo* whole = type->FindField(fieldName.substr(0, sub));
        std::string_view part = fieldName.substr(sub + 1);
        const char* names = nullptr;
        if (whole && (whole->type->kind == FieldKind::Vec2 || whole->type->kind == FieldKind::Vec3))
            names = whole->type->kind == FieldKind::Vec2 ? "xy" : "xyz";
        else if (whole && whole->type->kind == FieldKind::Color)
            names = "rgba";
        if (!names) {
            error = type->name + " has no field \"" + std::string(fieldName) + "\"";
            return false;
        }
        std::string_view all(names);
        // The position in the letters is the channel number: in "rgba", "a" gives 3. A part that
        // is empty or longer than one letter is refused.
        size_t at = part.size() == 1 ? all.find(part[0]) : std::string_view::npos;
        if (at == std::string_view::npos) {
            error = type->name + "." + whole->name + " has no channel \"" + std::string(part) +
                    "\" (its channels are " + std::string(all) + ")";
            return false;
        }
        target = CurveTarget::Field;
        field = whole;
        channel = static_cast<int8_t>(at);
        value = CurveValue::Float;
        return true;
    }
    // The switch is matched only when the type has no registered field of that name; such a field
    // would be animated as a field instead.
    if (!f && fieldName == "enabled") {
        target = CurveTarget::Enabled;
        value = CurveValue::Bool;
        return true;
    }
    if (!f) {
        error = type->name + " has no field \"" + std::string(fieldName) + "\"";
        return false;
    }
    target = CurveTarget::Field;
    field = f;
    switch (f->type->kind) {
        case FieldKind::Float:
            value = CurveValue::Float;
            return true;
        case FieldKind::Bool:
            value = CurveValue::Bool;
            return true;
        case FieldKind::Int:
        case FieldKind::Enum:
            value = CurveValue::Int;
            return true;
        case FieldKind::Color:
            value = CurveValue::Color;
            return true;
        case FieldKind::Vec2:
            value = CurveValue::Vec2;
            return true;
        case FieldKind::Asset:
            value = CurveValue::Asset;
            return true;
        // Vec3 ends here too: it can be animated by channel but not as a whole.
        default:
            break;
    }
    error = type->name + "." + f->name + " is " + FieldKindName(f->type->kind) +
            "; curves animate numbers, booleans, integers, colours, 2D vectors (and one channel of "
            "a vector or colour: \"size.x\", \"color.a\") and asset references";
    return false;
}

// Returns the one index i with the keys before i at or before `time` and key i after it, so 0
// means before the first key and keys.size() means at or past the last. This needs keys in order
// of time. With keys at 0, 1, 1 and 2 s, time 1 gives 3: of keys that share a time, the last one
// counts.
size_t ClipCurve::KeyIndexAfter(float time, uint32_t* hint) const {
    const size_t n = keys.size();
    auto fits = [&](size_t i) {
        return (i == 0 || keys[i - 1].time <= time) && (i == n || time < keys[i].time);
    };
    if (hint) {
        size_t h = *hint;
        // The range check comes first: fits reads the keys around h, and a hint beyond the list
        // must fall through to the search.
        if (h <= n && fits(h)) return h;
        // One step on covers playback that has just passed a key; a loop back to the start or a
        // long jump goes to the search.
        if (h + 1 <= n && fits(h + 1)) return *hint = static_cast<uint32_t>(h + 1);
    }
    size_t i = static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), time,
                                                    [](float t, const ClipKey& k) { return t < k.time; }) -
                                   keys.begin());
    if (hint) *hint = static_cast<uint32_t>(i);
    return i;
}

// Needs at least one key, as do the samplers; Prepare refuses a curve without any.
const ClipKey& ClipCurve::KeyAt(float time, uint32_t* hint) const {
    size_t i = KeyIndexAfter(time, hint);
    return keys[i == 0 ? 0 : i - 1];
}

// Finds the key at or before `time` and the one after it, then blends by the share of the gap gone
// by. Keys of 10 at 0 s and 20 at 2 s give t = 0.25 and the value 12.5 at 0.5 s.
float ClipCurve::SampleFloat(float time, uint32_t* hint) const {
    size_t i = KeyIndexAfter(time, hint);
    const ClipKey& a = keys[i == 0 ? 0 : i - 1];
    // There is nothing to blend before the first key or past the last, where keys[i] would lie
    // beyond the list; a stepped curve holds the earlier key.
    if (i == 0 || i == keys.size() || stepped) return a.value[0];
    const ClipKey& b = keys[i];
    float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1.f;
    return a.value[0] + (b.value[0] - a.value[0]) * t;
}

void ClipCurve::SampleFloats(float time, float out[4], uint32_t* hint) const {
    size_t i = KeyIndexAfter(time, hint);
    const ClipKey* a = &keys[i == 0 ? 0 : i - 1];
    if (i == 0 || i == keys.size() || stepped) {
        for (int c = 0; c < 4; ++c) out[c] = a->value[c];
        return;
    }
    const ClipKey& b = keys[i];
    float span = b.time - a->time;
    float t = span > 0 ? (time - a->time) / span : 1.f;
    for (int c = 0; c < 4; ++c) out[c] = a->value[c] + (b.value[c] - a->value[c]) * t;
}

// ---------------- the clip ----------------

bool AnimationClip::Prepare(std::string& error) {
    std::string where = source.empty() ? Name() : source;
    // Written as a negated comparison so that NaN is refused as well; the time checks below do the
    // same.
    if (!(length >= 0) || !std::isfinite(length)) {
        error = where + ": field \"length\": must be a number of seconds, 0 or more";
        return false;
    }
    for (size_t c = 0; c < curves.size(); ++c) {
        const ClipCurve& cu = curves[c];
        std::string field = where + ": field \"curves[" + std::to_string(c) + "]";
        if (cu.keys.empty()) {
            error = field + ".keys\": a curve needs at least one key";
            return false;
        }
        for (size_t k = 0; k < cu.keys.size(); ++k) {
            float t = cu.keys[k].time;
            if (!(t >= 0 && t <= length)) {
                error = field + ".keys[" + std::to_string(k) + "]\": key time " + std::to_string(t) +
                        " lies outside the clip (0 to " + std::to_string(length) + " s)";
                return false;
            }
            // Equal times are allowed and make a jump: with keys [1, 0] and [1, 5] the value runs
            // towards 0 and is 5 at 1 s.
            if (k > 0 && t < cu.keys[k - 1].time) {
                error = field + ".keys[" + std::to_string(k) + "]\": keys must be in order of time";
                return false;
            }
        }
    }
    for (size_t e = 0; e < events.size(); ++e) {
        float t = events[e].time;
        if (!(t >= 0 && t <= length)) {
            error = where + ": field \"events[" + std::to_string(e) + "].time\": " + std::to_string(t) +
                    " lies outside the clip (0 to " + std::to_string(length) + " s)";
            return false;
        }
        if (events[e].method.empty()) {
            error = where + ": field \"events[" + std::to_string(e) +
                    "].method\": an event needs an operation name";
            return false;
        }
    }
    // Sorted last, so the messages above name events by their place in the list as given, and
    // stable, so events at the same time keep their order. Keys are not sorted: wrong order there
    // is an error.
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return true;
}

// ---------------- loading ----------------

namespace {

// Loading does not know which object will play the clip, so a method counts as known when some
// component type has it. Types must be registered before clips that name their methods are loaded.
bool AnyComponentHasMethod(std::string_view method) {
    for (const TypeInfo* t : TypeInfo::All())
        if (t->category == TypeCategory::Component && t->FindMethod(method)) return true;
    return false;
}

// Needs curve.value and curve.field from SetProperty. Fail has to throw: the lines after each
// check use the value as if it held.
void ReadKey(const Json& j, ClipCurve& curve, ClipKey& key, DataIO::Reader& reader, Context& ctx) {
    if (!j.is_array() || j.size() != 2) ctx.Fail("a key is [time, value]");
    if (!j[0].is_number()) ctx.Fail("a key's time must be a number of seconds");
    key.time = DataIO::FloatOf(j[0], ctx);
    const Json& v = j[1];
    switch (curve.value) {
        case CurveValue::Float:
            reader.ReadValue(v, FieldTypeOf<float>(), &key.value[0], ctx);
            break;
        case CurveValue::Bool: {
            bool b = false;
            reader.ReadValue(v, FieldTypeOf<bool>(), &b, ctx);
            key.value[0] = b ? 1.f : 0.f;
            break;
        }
        // The Int kind comes only from a whole field, so curve.field is set here.
        case CurveValue::Int:
            // Through the field's own type, so enumeration fields take their value names as well.
            reader.ReadValue(v, *curve.field->type, &key.integer, ctx);
            break;
        case CurveValue::Color: {
            Color c;
            reader.ReadValue(v, FieldTypeOf<Color>(), &c, ctx);
            key.value[0] = c.r;
            key.value[1] = c.g;
            key.value[2] = c.b;
            key.value[3] = c.a;
            break;
        }
        case CurveValue::Vec2: {
            Vec2 p;
            reader.ReadValue(v, FieldTypeOf<Vec2>(), &p, ctx);
            key.value[0] = p.x;
            key.value[1] = p.y;
            break;
        }
        case CurveValue::Asset: {
            void* a = nullptr;
            reader.ReadValue(v, *curve.field->type, &a, ctx);
            key.asset = static_cast<Asset*>(a);
            break;
        }
    }
}

// ctx.fields holds the path to the value being read, such as "curves", "[2]", "keys", "[0]". Each
// part is pushed before the checks it belongs to and popped after them; a throw skips the pops,
// which does not matter because the load ends there.
void ReadCurve(const Json& j, ClipCurve& curve, DataIO::Reader& reader, Context& ctx) {
    if (!j.is_object()) ctx.Fail("a curve is {\"path\", \"property\", \"keys\": [[time, value], ...]}");
    // An unknown key stops the load, so a misspelt "stepped" is reported instead of leaving the
    // curve blended.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "path" && it.key() != "property" && it.key() != "keys" && it.key() != "stepped")
            ctx.Fail("unknown key \"" + it.key() + "\" in a curve");
    if (auto p = j.find("path"); p != j.end()) {
        if (!p->is_string()) ctx.Fail("\"path\" must be a child path (empty for the animated object)");
        curve.path = p->get<std::string>();
    }
    auto prop = j.find("property");
    ctx.fields.push_back("property");
    if (prop == j.end() || !prop->is_string()) ctx.Fail("a curve needs a \"property\"");
    std::string error;
    // Must come before the keys: ReadKey picks its branch by the value kind set here.
    if (!curve.SetProperty(prop->get<std::string>(), error)) ctx.Fail(error);
    ctx.fields.pop_back();
    if (auto s = j.find("stepped"); s != j.end()) {
        ctx.fields.push_back("stepped");
        if (!s->is_boolean()) ctx.Fail("expected true or false");
        curve.stepped = s->get<bool>();
        ctx.fields.pop_back();
    }
    auto keys = j.find("keys");
    ctx.fields.push_back("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty())
        ctx.Fail("a curve needs a list of [time, value] keys");
    curve.keys.resize(keys->size());
    for (size_t k = 0; k < keys->size(); ++k) {
        ctx.fields.push_back("[" + std::to_string(k) + "]");
        ReadKey((*keys)[k], curve, curve.keys[k], reader, ctx);
        ctx.fields.pop_back();
    }
    ctx.fields.pop_back();
}

void ReadEvent(const Json& j, ClipEvent& ev, Context& ctx) {
    if (!j.is_object()) ctx.Fail("an event is {\"time\", \"method\", \"arg\"}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "time" && it.key() != "method" && it.key() != "arg")
            ctx.Fail("unknown key \"" + it.key() + "\" in an event");
    auto t = j.find("time");
    if (t == j.end() || !t->is_number()) ctx.Fail("an event needs a \"time\" in seconds");
    ev.time = DataIO::FloatOf(*t, ctx);
    auto m = j.find("method");
    ctx.fields.push_back("method");
    if (m == j.end() || !m->is_string() || m->get<std::string>().empty())
        ctx.Fail("an event needs a \"method\" name");
    ev.method = m->get<std::string>();
    if (!AnyComponentHasMethod(ev.method))
        ctx.Fail("no component type has an operation \"" + ev.method +
                 "\" to call by name (register it with RR_METHOD)");
    ctx.fields.pop_back();
    if (auto a = j.find("arg"); a != j.end()) {
        ctx.fields.push_back("arg");
        MethodArg& arg = ev.arg;
        // The integer test below must come before the general number test, which accepts integers
        // too. A 3 becomes Int with both i and f set to 3; a 3.5 becomes Float with only f set.
        // Without "arg" the kind keeps its default.
        if (a->is_boolean()) {
            arg.kind = ArgKind::Bool;
            arg.b = a->get<bool>();
        } else if (a->is_number_integer()) {
            arg.kind = ArgKind::Int;
            if (!DataIO::ToInt32(*a, arg.i)) ctx.Fail("integer out of range: " + DataIO::Shown(*a));
            arg.f = static_cast<float>(arg.i);
        } else if (a->is_number()) {
            arg.kind = ArgKind::Float;
            arg.f = DataIO::FloatOf(*a, ctx);
        } else if (a->is_string()) {
            arg.kind = ArgKind::String;
            arg.s = a->get<std::string>();
        } else
            ctx.Fail("an event's argument is a boolean, a number or a text");
        ctx.fields.pop_back();
    }
}

}  // namespace

// `path` is the file that is opened; `name` gives the clip its name and makes up the path shown in
// messages. On failure the half-filled clip is freed on return and `error` tells why.
std::unique_ptr<Asset> LoadClipFile(std::string_view name, const std::string& path, std::string& error) {
    Context ctx;
    ctx.file = std::string(ClipFolder) + "/" + std::string(name) + ".json";
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(std::string(name));
    clip->source = ctx.file;
    DataIO::Reader reader;
    try {
        Json doc = DataIO::ParseFile(path, ctx.file);
        if (!doc.is_object())
            ctx.Fail("a clip file is {\"length\": seconds, \"loop\", \"curves\", \"events\"}");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "length" && it.key() != "loop" && it.key() != "curves" && it.key() != "events")
                ctx.Fail("unknown key \"" + it.key() + "\"");
        auto len = doc.find("length");
        ctx.fields.push_back("length");
        if (len == doc.end() || !len->is_number() || len->get<double>() < 0)
            ctx.Fail("a clip needs a \"length\" in seconds, 0 or more");
        clip->length = DataIO::FloatOf(*len, ctx);
        ctx.fields.pop_back();
        // Only "length" is required: without "loop" the flag stays false, and a clip may have no
        // curves or no events.
        if (auto l = doc.find("loop"); l != doc.end()) {
            ctx.fields.push_back("loop");
            if (!l->is_boolean()) ctx.Fail("expected true or false");
            clip->loop = l->get<bool>();
            ctx.fields.pop_back();
        }
        if (auto c = doc.find("curves"); c != doc.end()) {
            ctx.fields.push_back("curves");
            if (!c->is_array()) ctx.Fail("expected a list of curves");
            clip->curves.resize(c->size());
            for (size_t i = 0; i < c->size(); ++i) {
                ctx.fields.push_back("[" + std::to_string(i) + "]");
                ReadCurve((*c)[i], clip->curves[i], reader, ctx);
                ctx.fields.pop_back();
            }
            ctx.fields.pop_back();
        }
        if (auto e = doc.find("events"); e != doc.end()) {
            ctx.fields.push_back("events");
            if (!e->is_array()) ctx.Fail("expected a list of events");
            clip->events.resize(e->size());
            for (size_t i = 0; i < e->size(); ++i) {
                ctx.fields.push_back("[" + std::to_string(i) + "]");
                ReadEvent((*e)[i], clip->events[i], ctx);
                ctx.fields.pop_back();
            }
            ctx.fields.pop_back();
        }
    } catch (const DataIO::LoadError& e) {
        error = e.what();
        return nullptr;
    }
    // The reading above checks shapes and types; key and event times against the length, and the
    // order of keys, are checked here, by the same rules as for clips made in code.
    if (!clip->Prepare(error)) return nullptr;
    return clip;
}

}  // namespace Engine
