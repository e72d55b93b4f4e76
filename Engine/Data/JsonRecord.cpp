/*
 * Turns a registered record into JSON text and back, driven by its field descriptions. Writing
 * starts in WriteObject, which hands each field to WriteValue; that goes back to WriteObject for
 * structs and to itself for list elements, all appending to one string. Reading parses the whole
 * text first, then ReadPlainFields matches members to fields by name and ReadPlain fills the
 * storage, recursing in the same way. The context shared by the readers tracks the path of the
 * member being read, and a load error thrown at any depth ends in Read as a false result with a
 * message.
 */
#include "Engine/Data/JsonRecord.h"

#include <charconv>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "Engine/Core/Math.h"
#include "Engine/Data/FieldReader.h"

namespace Engine::JsonRecord {

namespace {

// Starts a new line with four spaces per level: depth 2 gives eight. With `on` false nothing is
// added, so compact and indented output share one code path.
void Indent(std::string& out, bool on, int depth) {
    if (!on) return;
    out += '\n';
    out.append(static_cast<size_t>(depth) * 4, ' ');
}

void WriteString(std::string& out, std::string_view s) {
    out += '"';
    // The unsigned type matters: as a signed char, UTF-8 bytes from 0x80 up would be negative,
    // pass the `c < 0x20` test and be escaped as control characters. Here they are copied through
    // unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void WriteFloat(std::string& out, float f) {
    // Shortest text that reads back as the same float.
    char buf[32];
    // to_chars ignores the locale, so the decimal separator is a point everywhere. It writes no
    // terminator, hence the append up to r.ptr. 0.1f gives 0.1 and 1.0f gives just 1, which the
    // readers of floats must accept as a number.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    out.append(buf, r.ptr);
}

// A small object of named floats on one line: {"x":1,"y":2}.
void WriteFloats(std::string& out, std::initializer_list<std::pair<const char*, float>> members) {
    // The opening brace serves as the first separator and a comma as the later ones, so `members`
    // must not be empty. Names are written unescaped and have to be plain identifiers.
    char separator = '{';
    for (const auto& [name, value] : members) {
        out += separator;
        out += '"';
        out += name;
        out += "\":";
        WriteFloat(out, value);
        separator = ',';
    }
    out += '}';
}

// Declared ahead because WriteObject and WriteValue call each other.
void WriteValue(std::string& out, const FieldType& t, const void* v, bool ind, int depth);

void WriteObject(std::string& out, const TypeInfo& type, const void* self, bool ind, int depth) {
    out += '{';
    bool first = true;
    for (const FieldInfo* f : type.AllFields()) {
        if (!first) out += ',';
        first = false;
        Indent(out, ind, depth + 1);
        WriteString(out, f->name);
        out += ind ? ": " : ":";
        if (f->IsProperty()) {
            // A property has no storage to point at, so its current value is fetched into a
            // temporary that must outlive the WriteValue call.
            FieldValue value(*f, self);
            WriteValue(out, *f->type, value.Get(), ind, depth + 1);
        } else {
            WriteValue(out, *f->type, f->access(const_cast<void*>(self)), ind, depth + 1);
        }
    }
    // The closing brace gets its own line only after at least one member; an empty record stays
    // {}.
    if (!first) Indent(out, ind, depth);
    out += '}';
}

void WriteValue(std::string& out, const FieldType& t, const void* v, bool ind, int depth) {
    switch (t.kind) {
        case FieldKind::Bool:
            out += *static_cast<const bool*>(v) ? "true" : "false";
            break;
        case FieldKind::Int:
            out += std::to_string(*static_cast<const int*>(v));
            break;
        case FieldKind::Enum: {
            // The enumeration's own type is not known here, so its bytes are copied into an int.
            // This requires registered enumerations to be exactly as large as int.
            int x;
            std::memcpy(&x, v, sizeof x);
            out += std::to_string(x);
            break;
        }
        case FieldKind::Float:
            WriteFloat(out, *static_cast<const float*>(v));
            break;
        case FieldKind::String:
            WriteString(out, *static_cast<const std::string*>(v));
            break;
        case FieldKind::Vec2: {
            auto p = *static_cast<const Vec2*>(v);
            WriteFloats(out, {{"x", p.x}, {"y", p.y}});
            break;
        }
        case FieldKind::Vec3: {
            auto p = *static_cast<const Vec3*>(v);
            WriteFloats(out, {{"x", p.x}, {"y", p.y}, {"z", p.z}});
            break;
        }
        case FieldKind::Color: {
            auto c = *static_cast<const Color*>(v);
            WriteFloats(out, {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}});
            break;
        }
        case FieldKind::Struct:
            WriteObject(out, t.type(), v, ind, depth);
            break;
        case FieldKind::List: {
            size_t n = t.listSize(v);
            out += '[';
            for (size_t i = 0; i < n; ++i) {
                if (i) out += ',';
                Indent(out, ind, depth + 1);
                // listAt takes a mutable pointer; the cast only serves to reach the element, which
                // is not changed here.
                WriteValue(out, *t.element, t.listAt(const_cast<void*>(v), i), ind, depth + 1);
            }
            if (n) Indent(out, ind, depth);
            out += ']';
            break;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::Asset:
        case FieldKind::Event:
            out += "null";
            break;  // not part of plain records
    }
}

// Plain-record layout of vectors and colours ({"x":..}) differs from scene data ([x, y]).
void ReadPlain(DataIO::Reader& r, const DataIO::Json& v, const FieldType& t, void* dst, DataIO::Context& ctx,
               Missing missing);

void ReadPlainFields(DataIO::Reader& r, const DataIO::Json& obj, const TypeInfo& type, void* self,
                     DataIO::Context& ctx, Missing missing) {
    if (!obj.is_object()) ctx.Fail("expected an object");
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        if (!f) continue;  // readers of records skip members they do not know
        // Names the member in error messages. A failure leaves by exception and skips the pop, so
        // the path still points at the culprit when the message is made.
        ctx.fields.push_back(it.key());
        // A value a check refuses never reaches the field or its setter.
        auto checked = [&](const void* value) {
            std::string error;
            if (f->check && !f->check(value, error)) ctx.Fail(error);
        };
        if (f->IsProperty()) {
            // The temporary starts with the property's current value, so under Missing::Keep a
            // nested struct keeps the members the text leaves out. Store runs once, after the
            // whole value has been read and checked.
            FieldValue value(*f, self);
            ReadPlain(r, it.value(), *f->type, value.Get(), ctx, missing);
            checked(value.Get());
            value.Store(self);
        } else {
            ReadPlain(r, it.value(), *f->type, f->access(self), ctx, missing);
            checked(f->access(self));
        }
        ctx.fields.pop_back();
    }
    // Needs a pass over the type's fields, because the loop above sees just the members present in
    // the text. As `missing` is handed down, nested structs and structs inside lists are held to
    // the same rule.
    if (missing == Missing::Refuse)
        for (const FieldInfo* f : type.AllFields())
            if (!obj.contains(f->name)) {
                ctx.fields.push_back(f->name);
                ctx.Fail("missing");
            }
}

void ReadPlain(DataIO::Reader& r, const DataIO::Json& v, const FieldType& t, void* dst, DataIO::Context& ctx,
               Missing missing) {
    // Reads one component of a vector or colour. All components are required whatever `missing`
    // says: {"x":1} is refused for a Vec2 even under Missing::Keep, while extra members are
    // ignored.
    auto num = [&](const char* k) -> float {
        if (!v.contains(k) || !v[k].is_number()) ctx.Fail(std::string("expected a number \"") + k + "\"");
        if (!DataIO::FitsFloat(v[k])) ctx.Fail(std::string("number \"") + k + "\" out of range");
        return v[k].get<float>();
    };
    switch (t.kind) {
        // The braces gather all components before the assignment, so a bad y does not leave a new
        // x beside an old y. The same holds for Vec3 and Color.
        case FieldKind::Vec2:
            if (!v.is_object()) ctx.Fail("expected {\"x\": .., \"y\": ..}");
            *static_cast<Vec2*>(dst) = {num("x"), num("y")};
            return;
        case FieldKind::Vec3:
            if (!v.is_object()) ctx.Fail("expected {\"x\": .., \"y\": .., \"z\": ..}");
            *static_cast<Vec3*>(dst) = {num("x"), num("y"), num("z")};
            return;
        case FieldKind::Color:
            if (!v.is_object()) ctx.Fail("expected {\"r\": .., \"g\": .., \"b\": .., \"a\": ..}");
            *static_cast<Color*>(dst) = {num("r"), num("g"), num("b"), num("a")};
            return;
        case FieldKind::Struct:
            ReadPlainFields(r, v, t.type(), dst, ctx, missing);
            return;
        case FieldKind::List:
            if (!v.is_array()) ctx.Fail("expected a list");
            // The list takes the length of the array before its elements are read in place, so
            // entries beyond the new length are dropped.
            t.listResize(dst, v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                // List positions join the path too, so a message can point at, say, [2] within a
                // field.
                ctx.fields.push_back("[" + std::to_string(i) + "]");
                ReadPlain(r, v[i], *t.element, t.listAt(dst, i), ctx, missing);
                ctx.fields.pop_back();
            }
            return;
        case FieldKind::Enum:
            if (!v.is_number_integer()) ctx.Fail("expected an integer");
            {
                int x = 0;
                // Being an integer is not enough: 3000000000 passes the test above but does not
                // fit an int. No check is made that the number is one of the enumeration's named
                // values.
                if (!DataIO::ToInt32(v, x)) ctx.Fail("integer out of range: " + DataIO::Shown(v));
                std::memcpy(dst, &x, sizeof x);
            }
            return;
        // Kinds whose layout does not differ from scene data, such as numbers, flags and texts,
        // use the common reader.
        default:
            r.ReadValue(v, t, dst, ctx);
            return;
    }
}

}  // namespace

void AppendQuoted(std::string& out, std::string_view s) {
    WriteString(out, s);
}

// `self` must be the address the type's accessors expect; for types derived from Object, ToJson
// converts to Object* first. The text has no trailing newline.
std::string Write(const TypeInfo& type, const void* self, bool indented) {
    std::string out;
    WriteObject(out, type, self, indented, 0);
    return out;
}

// Fields are filled as their members are met and nothing is rolled back: after a false return
// `self` may hold a mix of new and old values. A caller that needs all or nothing should read into
// a fresh record.
bool Read(std::string_view text, const TypeInfo& type, void* self, std::string& error, Missing missing) {
    DataIO::Reader r;  // no pending list: references are refused
    DataIO::Context ctx;
    // The text comes without a file name, so messages name the record type instead.
    ctx.file = type.name;
    try {
        DataIO::Json doc = DataIO::Parse(text, type.name);
        ReadPlainFields(r, doc, type, self, ctx, missing);
    } catch (const DataIO::LoadError& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace Engine::JsonRecord
