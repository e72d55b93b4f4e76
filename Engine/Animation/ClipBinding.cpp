/*
 * Binds an animation clip to one object tree and plays it. BindClip looks up the targets of curves
 * and events once and stores their ids in a BoundClip; ApplyClip then samples the bound curves and
 * writes them for a given time, and FireEvent calls one bound event. Ids are resolved again at
 * each use, so an object destroyed after binding is skipped. A BoundClip points into its clip's
 * curves, so the clip must outlive it with that list unchanged.
 */
#include "Engine/Animation/ClipBinding.h"

#include <cstring>
#include <set>

#include "Engine/Core/Log.h"

namespace Engine {

namespace {

// A fault of a clip on an object is reported once, however many copies of the object bind it.
void ReportOnce(const std::string& message) {
    // Keyed by the whole message text and kept until the program ends, so a different path, user
    // or clip still gets its own report.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(message).second) Log::Error(message);
}

const char* ArgKindText(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Bool:
            return "a boolean";
        case ArgKind::Int:
            return "an integer";
        case ArgKind::Float:
            return "a number";
        case ArgKind::String:
            return "a text";
        case ArgKind::Object:
            return "an object";
    }
    return "a value";
}

// The event's argument as the operation takes it; false when it does not fit.
bool ConvertArg(const MethodArg& given, ArgKind wanted, MethodArg& out) {
    // `out` is reset first and may be filled even when the answer is false, so a caller can use it
    // only on true.
    out = MethodArg{};
    out.kind = wanted;
    switch (wanted) {
        case ArgKind::None:
            // An operation without an argument takes only an event without one; a given value is
            // refused, not dropped.
            return given.kind == ArgKind::None;
        case ArgKind::Bool:
            out.b = given.b;
            return given.kind == ArgKind::Bool;
        case ArgKind::Int:
            out.i = given.i;
            // A float fits an integer operation when it survives the round trip: 3.0 becomes 3 and
            // passes, while 2.5 becomes 2, differs and is refused.
            if (given.kind == ArgKind::Float && given.f == static_cast<float>(static_cast<int>(given.f))) {
                out.i = static_cast<int>(given.f);
                return true;
            }
            return given.kind == ArgKind::Int;
        case ArgKind::Float:
            out.f = given.kind == ArgKind::Int ? static_cast<float>(given.i) : given.f;
            return given.kind == ArgKind::Float || given.kind == ArgKind::Int;
        case ArgKind::String:
            out.s = given.s;
            return given.kind == ArgKind::String;
        case ArgKind::Object:
            return false;
    }
    return false;
}

}  // namespace

// `out` is cleared rather than replaced, so its vectors keep their capacity for the next binding.
// Entries are appended in the clip's own order. FireEvents finds its first event by binary search
// on time, so clip.events must already be sorted by time.
void BindClip(const AnimationClip& clip, GameObject& root, const std::string& user, BoundClip& out) {
    out.clip = &clip;
    out.curves.clear();
    out.events.clear();
    out.args.clear();
    const std::string& file = clip.source.empty() ? clip.Name() : clip.source;
    // Messages are made only when there is something to say: binding again (a player enabled anew)
    // allocates nothing.
    auto who = [&] { return "\"" + root.Path() + "\" (" + user + ")"; };

    for (size_t i = 0; i < clip.curves.size(); ++i) {
        const ClipCurve& c = clip.curves[i];
        auto where = [&] {
            return file + ": field \"curves[" + std::to_string(i) + "]\" on " + who() + ": ";
        };
        GameObject* target = &root;
        if (!c.path.empty()) {
            Transform* t = root.transform().Find(c.path);
            if (!t) {
                ReportOnce(where() + "no child at path \"" + c.path + "\"; the curve " + c.property +
                           " is left out");
                continue;
            }
            target = t->gameObject();
        }
        BoundCurve b;
        b.curve = &c;
        // Field and Enabled curves store the component's id, all others the GameObject's.
        // ApplyClip casts the resolved object by the same rule, so a new CurveTarget has to be
        // handled in both places.
        if (c.target == CurveTarget::Field || c.target == CurveTarget::Enabled) {
            Component* comp = target->GetComponent(*c.component);
            if (!comp) {
                ReportOnce(where() + "the object \"" + target->Path() + "\" has no " + c.component->name +
                           "; the curve " + c.property + " is left out");
                continue;
            }
            b.target = comp->Id();
        } else {
            b.target = target->Id();
        }
        out.curves.push_back(b);
    }

    // Like a message to the object: every component that has the operation receives the event.
    for (size_t i = 0; i < clip.events.size(); ++i) {
        const ClipEvent& e = clip.events[i];
        auto where = [&] {
            return file + ": event \"" + e.method + "\" at " + std::to_string(e.time) + " s on " + who() +
                   ": ";
        };
        bool any = false;
        for (auto& comp : root.Components()) {
            const MethodInfo* m = comp->Type().FindMethod(e.method);
            if (!m) continue;
            // Set before the argument is checked: a component that refuses the argument gets its
            // own message, and the one about a missing operation must not follow it.
            any = true;
            MethodArg arg;
            if (!ConvertArg(e.arg, m->arg, arg)) {
                ReportOnce(where() + comp->Type().name + "." + e.method + " takes " + ArgKindText(m->arg) +
                           " but the event gives " + ArgKindText(e.arg.kind) +
                           "; the event is left out for it");
                continue;
            }
            // Each receiver gets its own converted copy, since two components may take one event
            // differently, such as 3 as an integer and as the float 3.0. The entry holds an index
            // because a growing vector moves its elements, which would break a pointer.
            out.args.push_back(std::move(arg));
            out.events.push_back({e.time, comp->Id(), m, static_cast<uint32_t>(out.args.size() - 1)});
        }
        if (!any)
            ReportOnce(where() + "no component of the object has this operation; the event is left out");
    }
}

// The method is invoked on the resolved object with the argument BindClip converted, so `e` must
// come from the same `b`: its index has no meaning in another clip's args.
void FireEvent(const BoundClip& b, const BoundEvent& e) {
    Object* o = Object::Resolve(e.target);
    if (!o || o->IsDestroying()) return;
    e.method->invoke(o, b.args[e.arg]);
}

namespace {

// The curve's value at `time` written into `p`, a value of the field's type.
void WriteSample(const ClipCurve& c, void* p, float time, uint32_t* hint) {
    // A channel curve writes one float: channel 1 of a Vec3 changes y and leaves x and z as `p`
    // held them.
    if (c.channel >= 0) {
        // Vec2, Vec3 and Color are plain runs of floats.
        static_cast<float*>(p)[c.channel] = c.SampleFloat(time, hint);
        return;
    }
    switch (c.value) {
        case CurveValue::Float:
            *static_cast<float*>(p) = c.SampleFloat(time, hint);
            break;
        case CurveValue::Bool:
            *static_cast<bool*>(p) = c.KeyAt(time, hint).value[0] != 0;
            break;
        case CurveValue::Int:
            *static_cast<int*>(p) = c.KeyAt(time, hint).integer;
            break;
        case CurveValue::Color: {
            float v[4];
            c.SampleFloats(time, v, hint);
            *static_cast<Color*>(p) = {v[0], v[1], v[2], v[3]};
            break;
        }
        case CurveValue::Vec2: {
            // SampleFloats is given room for four floats here as well, though only the first two
            // are used.
            float v[4];
            c.SampleFloats(time, v, hint);
            *static_cast<Vec2*>(p) = {v[0], v[1]};
            break;
        }
        case CurveValue::Asset:
            *static_cast<Asset**>(p) = c.KeyAt(time, hint).asset;
            break;
    }
}

// A property is read, changed and, when the value moved, handed to its setter: the setter is what
// reaches the physics shape or the body, and an unchanged value does not rebuild anything.
template <class V>
void ApplyProperty(const ClipCurve& c, Object* o, float time, uint32_t* hint) {
    // The current value is the base of the new one, so a channel curve keeps the other channels:
    // (1, 2, 3) with channel 1 sampled as 5 is set as (1, 5, 3).
    V before{};
    c.field->get(o, &before);
    V after = before;
    WriteSample(c, &after, time, hint);
    // Exact: the vectors' == allows a small difference, which would drop slow movements.
    if (std::memcmp(&after, &before, sizeof(V)) != 0) c.field->set(o, &after);
}

// A plain field is written in place at each call without a comparison, as there is no setter to
// spare. A property goes through a temporary of its own type.
void ApplyField(const ClipCurve& c, Object* o, float time, uint32_t* hint) {
    if (!c.field->IsProperty()) {
        WriteSample(c, c.field->access(o), time, hint);
        return;
    }
    // The temporary's type comes from the field's kind, but WriteSample picks what it writes from
    // c.value. The two must agree, or the write would not match the temporary's size. Enums travel
    // as int.
    switch (c.field->type->kind) {
        case FieldKind::Float:
            return ApplyProperty<float>(c, o, time, hint);
        case FieldKind::Bool:
            return ApplyProperty<bool>(c, o, time, hint);
        case FieldKind::Int:
        case FieldKind::Enum:
            return ApplyProperty<int>(c, o, time, hint);
        case FieldKind::Color:
            return ApplyProperty<Color>(c, o, time, hint);
        case FieldKind::Vec2:
            return ApplyProperty<Vec2>(c, o, time, hint);
        case FieldKind::Vec3:
            return ApplyProperty<Vec3>(c, o, time, hint);
        case FieldKind::Asset:
            return ApplyProperty<Asset*>(c, o, time, hint);
        default:
            break;  // curves are made for the kinds above only
    }
}

}  // namespace

void ApplyClip(const BoundClip& b, float time) {
    for (const BoundCurve& bc : b.curves) {
        // Resolved curve by curve, so a target that an earlier curve's setter destroyed is passed
        // over too.
        Object* o = Object::Resolve(bc.target);
        if (!o || o->IsDestroying()) continue;
        const ClipCurve& c = *bc.curve;
        // The hint is mutable, so lookups can move it although the BoundClip is const here.
        uint32_t* hint = &bc.hint;
        switch (c.target) {
            case CurveTarget::LocalPositionX:
            case CurveTarget::LocalPositionY: {
                float v = c.SampleFloat(time, hint);
                Transform& t = static_cast<GameObject*>(o)->transform();
                // Read, change one axis, write back: when one object has both an X and a Y curve,
                // the second reads the position the first has just set, so both take effect.
                Vec3 p = t.LocalPosition();
                float& axis = c.target == CurveTarget::LocalPositionX ? p.x : p.y;
                if (axis != v) {
                    axis = v;
                    t.SetLocalPosition(p);
                }
                break;
            }
            case CurveTarget::LocalEulerZ: {
                float v = c.SampleFloat(time, hint);
                Transform& t = static_cast<GameObject*>(o)->transform();
                Vec3 e = t.LocalEulerAngles();
                if (e.z != v) {
                    e.z = v;
                    t.SetLocalEulerAngles(e);
                }
                break;
            }
            case CurveTarget::LocalScaleX:
            case CurveTarget::LocalScaleY: {
                float v = c.SampleFloat(time, hint);
                Transform& t = static_cast<GameObject*>(o)->transform();
                Vec3 s = t.LocalScale();
                float& axis = c.target == CurveTarget::LocalScaleX ? s.x : s.y;
                if (axis != v) {
                    axis = v;
                    t.SetLocalScale(s);
                }
                break;
            }
            // Active and Enabled are passed on at each call, with no comparison made here; a key
            // value other than 0 means on.
            case CurveTarget::Active:
                static_cast<GameObject*>(o)->SetActive(c.KeyAt(time, hint).value[0] != 0);
                break;
            case CurveTarget::Enabled:
                static_cast<Component*>(o)->SetEnabled(c.KeyAt(time, hint).value[0] != 0);
                break;
            case CurveTarget::Field:
                ApplyField(c, o, time, hint);
                break;
        }
    }
}

}  // namespace Engine
