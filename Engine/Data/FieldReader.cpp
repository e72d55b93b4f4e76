/*
 * Turns JSON text into the values of registered fields. The library's event parser drives
 * DocumentBuilder, which assembles the tree on its own stack of open containers; Reader then walks
 * that tree beside the type descriptions and writes through untyped pointers. One Context goes
 * along, its list of field names growing and shrinking with the descent, so a failure at any depth
 * can say where it happened. References to scene objects and events are queued with a copy of that
 * Context, to be resolved by the caller once their targets exist. Faults found here are thrown as
 * LoadError, and fields written before the throw keep their new values.
 */
#include "Engine/Data/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "Engine/Core/Event.h"
#include "Engine/Core/Math.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Files.h"

namespace Engine::DataIO {

// Whichever part comes first after the file gets ": ", later parts get ", ". List indices are
// joined to the name before them without a dot: object "Hero", component Body and the fields
// "list", "[3]", "x" give: object "Hero", component Body, field "list[3].x".
std::string Context::Where() const {
    std::string s = file;
    if (!objectPath.empty()) s += ": object \"" + objectPath + "\"";
    if (!component.empty()) s += (objectPath.empty() ? ": " : ", ") + std::string("component ") + component;
    if (!fields.empty()) {
        std::string f;
        for (const std::string& p : fields) {
            if (!p.empty() && p[0] == '[')
                f += p;
            else
                f += (f.empty() ? "" : ".") + p;
        }
        s += (objectPath.empty() && component.empty() ? ": " : ", ") + std::string("field \"") + f + "\"";
    }
    return s;
}

void Context::Fail(const std::string& what) const {
    throw LoadError(Where() + ": " + what);
}

namespace {

// Stops as soon as `out` is long enough: a level adds at least one character before going deeper, so
// neither the depth nor the length of the value matters.
void AppendShort(std::string& out, const Json& v, size_t budget) {
    if (out.size() >= budget) return;
    if (v.is_object() || v.is_array()) {
        const bool object = v.is_object();
        out += object ? '{' : '[';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (out.size() >= budget) return;
            if (!first) out += ',';
            first = false;
            if (object) {
                // Invalid UTF-8 is printed as a replacement character. The library's default
                // handler would throw its own exception here, in the middle of building an error
                // message.
                out += Json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                out += ':';
            }
            AppendShort(out, it.value(), budget);
        }
        out += object ? '}' : ']';
        return;
    }
    // A single text or number is appended whole, so the result may run past the budget; Shown cuts
    // it to length.
    out += v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

float ReadFloat(const Json& v, Context& ctx) {
    return FloatOf(v, ctx);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha left at 1. A text of the
// wrong length or with a bad digit falls through to the same message as any other unsuitable
// value. Numbers in the list form are taken as they are, without a limit to 0..1.
Color ReadColor(const Json& v, Context& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float ch[4] = {1, 1, 1, 1};
            bool ok = true;
            // Skips the '#': the pairs are s[1] s[2], s[3] s[4] and so on, and i / 2 is the
            // channel. Seven characters give three rounds, nine give four.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) {
                    ok = false;
                    break;
                }
                ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
            }
            if (ok) return {ch[0], ch[1], ch[2], ch[3]};
        }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        Color c;
        c.r = ReadFloat(v[0], ctx);
        c.g = ReadFloat(v[1], ctx);
        c.b = ReadFloat(v[2], ctx);
        c.a = v.size() == 4 ? ReadFloat(v[3], ctx) : 1.f;
        return c;
    }
    ctx.Fail("expected a colour [r, g, b, a] or \"#rrggbb\", found " + Shown(v));
}

void Check(const FieldInfo& f, const void* value, Context& ctx) {
    std::string error;
    if (f.check && !f.check(value, error)) ctx.Fail(error);
}

}  // namespace

// Members are handled in the order of the file, and a field the JSON does not mention keeps the
// value it had. Reserved keys belong to the caller and are skipped before the lookup; any other
// unknown key is a failure. A throw skips the restoring of `pending` and of the field path, so
// neither the reader nor the context should be used again as they are after one.
void Reader::ReadFields(const Json& obj, const TypeInfo& type, void* self, Context& ctx,
                        const std::vector<std::string>& reserved) {
    if (!obj.is_object()) ctx.Fail("expected an object of fields, found " + Shown(obj));
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        const FieldInfo* f = type.FindField(key);
        // Pushed before the lookup is judged, so that the message for an unknown key names that
        // key.
        ctx.fields.push_back(key);
        if (!f) ctx.Fail(type.name + " has no field of that name");
        // A stage's map and the like go to the deferred list: they are loaded when the record is used.
        std::vector<PendingRef>* now = pending;
        // The switch lasts for the whole value, so references inside nested structs and lists of
        // this field are deferred with it.
        if (f->loadedOnUse && deferred) pending = deferred;
        if (f->IsProperty()) {
            // A property is read and checked in a holder outside the object, and Store runs only
            // for an accepted value. A plain field is written in place first, so a refused value
            // is already in the object when the check fails.
            FieldValue value(*f, self);
            ReadValue(it.value(), *f->type, value.Get(), ctx);
            Check(*f, value.Get(), ctx);
            value.Store(self);
        } else {
            ReadValue(it.value(), *f->type, f->access(self), ctx);
            Check(*f, f->access(self), ctx);
        }
        pending = now;
        ctx.fields.pop_back();
    }
}

// `dst` must point to storage of exactly the type that t.kind stands for; the casts below cannot
// verify it. Structs and lists recurse, which the depth limit of the parser keeps bounded for
// parsed documents.
void Reader::ReadValue(const Json& v, const FieldType& t, void* dst, Context& ctx) {
    switch (t.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) ctx.Fail("expected true or false, found " + Shown(v));
            *static_cast<bool*>(dst) = v.get<bool>();
            return;
        case FieldKind::Int:
            // The test goes by how the number was written: 3 is accepted, 3.0 is a floating-point
            // value and is refused.
            if (!v.is_number_integer()) ctx.Fail("expected an integer, found " + Shown(v));
            if (!ToInt32(v, *static_cast<int*>(dst))) ctx.Fail("integer out of range: " + Shown(v));
            return;
        case FieldKind::Float:
            *static_cast<float*>(dst) = ReadFloat(v, ctx);
            return;
        case FieldKind::String:
            if (!v.is_string()) ctx.Fail("expected a text, found " + Shown(v));
            *static_cast<std::string*>(dst) = v.get<std::string>();
            return;
        case FieldKind::Vec2:
            if (!v.is_array() || v.size() != 2) ctx.Fail("expected [x, y], found " + Shown(v));
            *static_cast<Vec2*>(dst) = {ReadFloat(v[0], ctx), ReadFloat(v[1], ctx)};
            return;
        case FieldKind::Vec3:
            // Two numbers are enough: [4, 5] becomes (4, 5, 0).
            if (!v.is_array() || (v.size() != 2 && v.size() != 3))
                ctx.Fail("expected [x, y, z], found " + Shown(v));
            *static_cast<Vec3*>(dst) = {ReadFloat(v[0], ctx), ReadFloat(v[1], ctx),
                                        v.size() == 3 ? ReadFloat(v[2], ctx) : 0.f};
            return;
        case FieldKind::Color:
            *static_cast<Color*>(dst) = ReadColor(v, ctx);
            return;
        case FieldKind::Enum: {
            int value = 0;
            const EnumInfo* names = t.enumInfo ? t.enumInfo() : nullptr;
            // An integer is taken without being looked up among the names. For a text, ValueOf has
            // already stored the number as part of the condition, which is why that branch is
            // empty. An enumeration without registered names accepts integers only.
            if (v.is_number_integer()) {
                if (!ToInt32(v, value)) ctx.Fail("integer out of range: " + Shown(v));
            } else if (v.is_string() && names && names->ValueOf(v.get<std::string>(), value)) {
            } else {
                std::string known;
                if (names)
                    for (auto& [n, x] : names->values) known += (known.empty() ? "" : ", ") + n;
                ctx.Fail("expected an enumeration value" +
                         (known.empty() ? std::string(" (integer)") : " (" + known + ")") + ", found " +
                         Shown(v));
            }
            // The target is an enumeration of unknown type, so the value is copied as bytes. This
            // relies on each registered enumeration having the size of an int.
            std::memcpy(dst, &value, sizeof value);
            return;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            if (v.is_null()) {
                *static_cast<ObjectId*>(dst) = {};
                return;
            }
            if (!v.is_string()) ctx.Fail("expected an object path or \"@Template\", found " + Shown(v));
            if (!pending) ctx.Fail("plain records cannot refer to scene objects");
            // The context is copied, so an error found while resolving still names this place. The
            // target address is kept as well: the object that holds the field must not move or die
            // before the list is resolved.
            pending->push_back({ctx, &t, dst, v});
            return;
        case FieldKind::Asset: {
            if (v.is_null()) {
                *static_cast<void**>(dst) = nullptr;
                return;
            }
            if (!v.is_string()) ctx.Fail("expected an asset name, found " + Shown(v));
            std::string error;
            // Loaded at once, so reading one record can set off the loading of others. The field's
            // own type decides which kind of asset the name means.
            Asset* a = AssetDatabase::Load(t.type(), v.get<std::string>(), error);
            if (!a) ctx.Fail(error);
            *static_cast<void**>(dst) = a;
            return;
        }
        case FieldKind::Struct: {
            const TypeInfo& st = t.type();
            // No reserved names are passed on, so every key inside a struct has to be one of its
            // fields.
            ReadFields(v, st, dst, ctx);
            return;
        }
        case FieldKind::List: {
            if (!v.is_array()) ctx.Fail("expected a list, found " + Shown(v));
            // Sized once, before any element is read: queued references hold the addresses of
            // elements, and resizing later could move them.
            t.listResize(dst, v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                ctx.fields.push_back("[" + std::to_string(i) + "]");
                ReadValue(v[i], *t.element, t.listAt(dst, i), ctx);
                ctx.fields.pop_back();
            }
            return;
        }
        case FieldKind::Event:
            // Null leaves the event's calls as they are, unlike a null reference, which clears its
            // field.
            if (v.is_null()) return;
            if (!v.is_array()) ctx.Fail("expected a list of calls, found " + Shown(v));
            if (!pending) ctx.Fail("plain records cannot hold events");
            pending->push_back({ctx, &t, dst, v});
            return;
    }
}

std::string Shown(const Json& v) {
    std::string s;
    // One character more than may be shown, which is how a cut value is told from one that just
    // fits: 60 characters are shown whole, 61 become 57 and "...".
    AppendShort(s, v, 61);
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

// The value must already be known to be a number, as in FloatOf; the library throws its own
// exception when asked for a double from anything else. 1e39 is refused, since the largest float
// is about 3.4e38.
bool FitsFloat(const Json& v) {
    return std::fabs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

float FloatOf(const Json& v, const Context& ctx) {
    if (!v.is_number()) ctx.Fail("expected a number, found " + Shown(v));
    if (!FitsFloat(v)) ctx.Fail("number out of range, found " + Shown(v));
    return v.get<float>();
}

bool ToInt32(const Json& v, int& out) {
    // Tested first because is_number_integer is true for unsigned values too. Read as a signed
    // 64-bit value, 18446744073709551615 would turn into -1 and pass the range check.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return false;
    } else if (v.is_number_integer()) {
        if (v.get<int64_t>() > INT32_MAX || v.get<int64_t>() < INT32_MIN) return false;
    } else {
        return false;
    }
    out = static_cast<int>(v.get<int64_t>());
    return true;
}

namespace {

// Builds the document from the parser's events. Members go into each object in one pass (the ordered
// object's own insertion searches every earlier key, which made large objects quadratic), values are
// moved up once their container closes, and nesting is bounded.
class DocumentBuilder {
public:
    Json result;
    bool tooDeep = false;
    std::size_t errorPosition = 0;
    std::string errorText;
    bool numberOverflow = false;

    // Each handler returns true to go on; false makes sax_parse stop at once and return false.
    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool b) { return Add(Json(b)); }
    bool number_integer(Json::number_integer_t v) { return Add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(Json(v)); }
    bool number_float(Json::number_float_t v, const std::string&) { return Add(Json(v)); }
    bool string(std::string& s) { return Add(Json(std::move(s))); }
    bool binary(Json::binary_t& b) { return Add(Json::binary(std::move(b))); }
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool key(std::string& k) {
        // The key arrives before its value and waits in the frame until Add uses it, even while a
        // nested container is being read. The parser reports keys only inside an object, so there
        // is always a frame.
        _frames.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        errorPosition = position;
        errorText = e.what();
        // 406 is the library's documented id for a number too large to store; it arrives through
        // the same handler as syntax errors.
        numberOverflow = e.id == 406;
        return false;
    }

    // The member being read when parsing stopped: "coinCount", "list[3].x".
    std::vector<std::string> Path() const {
        std::vector<std::string> path;
        for (const Frame& f : _frames) {
            if (path.size() >= 8) {
                path.push_back("...");
                break;
            }
            // In a list, the number of finished elements is the index of the one being read: with
            // three done, the fault is in [3].
            path.push_back(f.isObject ? f.key : "[" + std::to_string(f.items.size()) + "]");
        }
        return path;
    }

private:
    // One open container. Objects fill `members`, arrays fill `items`; the other stays empty.
    struct Frame {
        bool isObject = false;
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> items;
        // Key to member, once an object is large enough that a scan for a repeated key would cost.
        std::unordered_map<std::string, size_t> index;
    };
    static constexpr size_t IndexFrom = 16;

    std::vector<Frame> _frames;

    bool Open(bool isObject) {
        // Checked before the frame is added: 256 containers may be open at once, and the 257th
        // stops the parse.
        if (_frames.size() >= static_cast<size_t>(MaxJsonDepth)) {
            tooDeep = true;
            return false;
        }
        _frames.emplace_back();
        _frames.back().isObject = isObject;
        return true;
    }

    bool Close() {
        // The frame is taken off the stack before Add runs, so that the finished value lands in
        // its parent, or in `result` when it was the outermost.
        Frame f = std::move(_frames.back());
        _frames.pop_back();
        Json v;
        if (f.isObject) {
            v = Json::object();
            // The ordered object is a vector of pairs underneath, and appending through that base
            // skips its search for an equal key. This is right only because Add has already made
            // the keys unique.
            auto& members = static_cast<Json::object_t::Container&>(v.get_ref<Json::object_t&>());
            members.reserve(f.members.size());
            for (auto& [k, x] : f.members) members.emplace_back(std::move(k), std::move(x));
        } else {
            v = Json::array();
            v.get_ref<Json::array_t&>() = std::move(f.items);
        }
        return Add(std::move(v));
    }

    bool Add(Json v) {
        // Nothing is open, so this value is the whole document; a bare number or text is accepted
        // as one.
        if (_frames.empty()) {
            result = std::move(v);
            return true;
        }
        Frame& f = _frames.back();
        if (!f.isObject) {
            f.items.push_back(std::move(v));
            return true;
        }
        // A repeated key keeps its first place and takes the last value, as the library's own reader does.
        if (f.members.size() < IndexFrom) {
            for (auto& m : f.members)
                if (m.first == f.key) {
                    m.second = std::move(v);
                    return true;
                }
        } else {
            // First reached with 16 members present: all of them are indexed once, and from then
            // on each key costs one lookup.
            if (f.index.empty())
                for (size_t i = 0; i < f.members.size(); ++i) f.index.emplace(f.members[i].first, i);
            // The position stored is the one the new member takes in the append below, so the two
            // must stay together. The index copies the key, which is moved away only afterwards.
            auto [it, added] = f.index.emplace(f.key, f.members.size());
            if (!added) {
                f.members[it->second].second = std::move(v);
                return true;
            }
        }
        f.members.emplace_back(std::move(f.key), std::move(v));
        f.key.clear();
        return true;
    }
};

std::string LineAndColumn(std::string_view text, std::size_t position) {
    size_t pos = std::min<size_t>(position == 0 ? 0 : position - 1, text.size());
    int line = 1, col = 1;
    for (size_t i = 0; i < pos; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else
            ++col;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

}  // namespace

Json Parse(std::string_view text, const std::string& shownName) {
    Context ctx;
    ctx.file = shownName;
    DocumentBuilder b;
    if (Json::sax_parse(text.begin(), text.end(), &b)) return std::move(b.result);
    // Tested first: here the builder itself stopped the parse, so parse_error was not called and
    // there is no position to report, only the path.
    if (b.tooDeep) {
        ctx.fields = b.Path();
        ctx.Fail("the values are nested more than " + std::to_string(MaxJsonDepth) + " levels deep");
    }
    if (b.numberOverflow) {
        ctx.fields = b.Path();
        // The library's message quotes the number as '1e999'; what follows the first quote is kept
        // and the closing quote dropped. Without a quote, find gives npos, npos + 1 wraps to 0,
        // and the whole message is used.
        std::string number = b.errorText.substr(b.errorText.find('\'') + 1);
        if (!number.empty() && number.back() == '\'') number.pop_back();
        if (number.size() > 40) number = number.substr(0, 37) + "...";
        ctx.Fail("the number " + number + " is beyond the range of numbers (" +
                 LineAndColumn(text, b.errorPosition) + ")");
    }
    // Drops the library's prefix and its own position, up to the first ": " after "parse error",
    // since the position is given in our form.
    std::string what = b.errorText;
    auto p = what.find("parse error");
    if (p != std::string::npos) {
        auto colon = what.find(": ", p);
        if (colon != std::string::npos) what = what.substr(colon + 2);
    }
    throw LoadError(shownName + ": " + LineAndColumn(text, b.errorPosition) + ": malformed JSON (" + what +
                    ")");
}

Json ParseFile(const std::string& path, const std::string& shownName) {
    std::string text;
    std::string why;
    if (!Files::ReadAllText(path, text, &why))
        throw LoadError(shownName + ": cannot read the file (" + why + ")");
    return Parse(text, shownName);
}

}  // namespace Engine::DataIO
