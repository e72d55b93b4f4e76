#include "Engine/Data/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Engine/Core/Event.h"
#include "Engine/Core/Math.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Files.h"

namespace Engine::DataIO {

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

std::string Shown(const Json& v) {
    std::string s = v.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

float ReadFloat(const Json& v, Context& ctx) {
    if (!v.is_number()) ctx.Fail("expected a number, found " + Shown(v));
    // Converting a double beyond the float range is undefined (in practice infinity).
    double d = v.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        ctx.Fail("number out of range, found " + Shown(v));
    return static_cast<float>(d);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color ReadColor(const Json& v, Context& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float ch[4] = {1, 1, 1, 1};
            bool ok = true;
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

}  // namespace

void Reader::ReadFields(const Json& obj, const TypeInfo& type, void* self, Context& ctx,
                        const std::vector<std::string>& reserved) {
    if (!obj.is_object()) ctx.Fail("expected an object of fields, found " + Shown(obj));
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        const FieldInfo* f = type.FindField(key);
        ctx.fields.push_back(key);
        if (!f) ctx.Fail(type.name + " has no field of that name");
        ReadValue(it.value(), *f->type, f->access(self), ctx);
        if (f->check) {
            std::string error;
            if (!f->check(f->access(self), error)) ctx.Fail(error);
        }
        ctx.fields.pop_back();
    }
}

void Reader::ReadValue(const Json& v, const FieldType& t, void* dst, Context& ctx) {
    switch (t.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) ctx.Fail("expected true or false, found " + Shown(v));
            *static_cast<bool*>(dst) = v.get<bool>();
            return;
        case FieldKind::Int:
            if (!v.is_number_integer()) ctx.Fail("expected an integer, found " + Shown(v));
            if (v.get<int64_t>() > INT32_MAX || v.get<int64_t>() < INT32_MIN)
                ctx.Fail("integer out of range");
            *static_cast<int*>(dst) = v.get<int>();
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
            if (v.is_number_integer()) {
                value = v.get<int>();
            } else if (v.is_string() && names && names->ValueOf(v.get<std::string>(), value)) {
            } else {
                std::string known;
                if (names)
                    for (auto& [n, x] : names->values) known += (known.empty() ? "" : ", ") + n;
                ctx.Fail("expected an enumeration value" +
                         (known.empty() ? std::string(" (integer)") : " (" + known + ")") + ", found " +
                         Shown(v));
            }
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
            pending->push_back({ctx, &t, dst, v});
            return;
        case FieldKind::Asset: {
            if (v.is_null()) {
                *static_cast<void**>(dst) = nullptr;
                return;
            }
            if (!v.is_string()) ctx.Fail("expected an asset name, found " + Shown(v));
            std::string error;
            Asset* a = AssetDatabase::Load(t.type(), v.get<std::string>(), error);
            if (!a) ctx.Fail(error);
            *static_cast<void**>(dst) = a;
            return;
        }
        case FieldKind::Struct: {
            const TypeInfo& st = t.type();
            ReadFields(v, st, dst, ctx);
            return;
        }
        case FieldKind::List: {
            if (!v.is_array()) ctx.Fail("expected a list, found " + Shown(v));
            t.listResize(dst, v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                ctx.fields.push_back("[" + std::to_string(i) + "]");
                ReadValue(v[i], *t.element, t.listAt(dst, i), ctx);
                ctx.fields.pop_back();
            }
            return;
        }
        case FieldKind::Event:
            if (v.is_null()) return;
            if (!v.is_array()) ctx.Fail("expected a list of calls, found " + Shown(v));
            if (!pending) ctx.Fail("plain records cannot hold events");
            pending->push_back({ctx, &t, dst, v});
            return;
    }
}

std::string ParseErrorText(const std::string& text, const nlohmann::json::parse_error& e) {
    size_t pos = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    int line = 1, col = 1;
    for (size_t i = 0; i < pos; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else
            ++col;
    }
    std::string what = e.what();
    auto p = what.find("parse error");
    if (p != std::string::npos) {
        auto colon = what.find(": ", p);
        if (colon != std::string::npos) what = what.substr(colon + 2);
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col) + ": malformed JSON (" + what +
           ")";
}

Json ParseFile(const std::string& path, const std::string& shownName) {
    std::string text;
    if (!Files::ReadAllText(path, text)) throw LoadError(shownName + ": cannot read the file");
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(shownName + ": " + ParseErrorText(text, e));
    }
}

}  // namespace Engine::DataIO
