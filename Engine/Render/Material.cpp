/*
 * Turns parameter names into small integer ids, stores parameter values under those ids, and
 * resolves a material's shader name to a definition. Materials are built in code or read from JSON
 * files, and both ways set their values through SetShader and SetVector. The shader name is a
 * public field, so Def compares it at each call and falls back to the plain shader when the name
 * is unknown.
 */
#include "Engine/Render/Material.h"

#include <unordered_map>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/Register.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/FieldReader.h"
#include "Engine/Render/ShaderLibrary.h"

namespace Engine {

RR_REGISTER(Material, Engine::Asset) {
    RR_FIELD(shader);
}

namespace {
// An id is the index of its name in names, and ids maps the name back to it. Entries are only
// added, so an id keeps its meaning for the whole run.
struct PropertyTable {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
// Built on the first call, so static initialisers in other source files can intern names whatever
// order they run in.
PropertyTable& Properties() {
    static PropertyTable t;
    return t;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    PropertyTable& t = Properties();
    // One reused key string: looking a name up every frame does not allocate.
    thread_local std::string key;
    key.assign(name);
    if (auto it = t.ids.find(key); it != t.ids.end()) return it->second;
    int id = static_cast<int>(t.names.size());
    t.names.push_back(key);
    t.ids.emplace(key, id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    PropertyTable& t = Properties();
    return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[id] : none;
}

bool Shader::Exists(std::string_view shaderName) {
    return FindShaderDef(shaderName) != nullptr;
}

// Overwrites the entry with this id if there is one, so a full block still takes new values for
// the eight ids it holds; a ninth id is dropped.
void MaterialPropertyBlock::SetVector(int id, Vec4 v) {
    for (int i = 0; i < _count; ++i)
        if (_entries[i].id == id) {
            _entries[i].value = v;
            return;
        }
    if (_count == Capacity) {
        // One flag serves all blocks: after the first dropped parameter, later ones are dropped
        // silently.
        static bool warned = false;
        if (!warned)
            Log::Warning("a material property block holds at most 8 parameters; \"" +
                         Shader::PropertyName(id) + "\" is dropped");
        warned = true;
        return;
    }
    _entries[_count++] = {id, v};
}

const Vec4* MaterialPropertyBlock::Find(int id) const {
    for (int i = 0; i < _count; ++i)
        if (_entries[i].id == id) return &_entries[i].value;
    return nullptr;
}

// A missing name reads as (0, 0, 0, 0), not as the shader's default; Has tells a stored zero from
// a missing value.
Vec4 MaterialPropertyBlock::GetVector(std::string_view name) const {
    const Vec4* v = Find(Shader::PropertyToID(name));
    return v ? *v : Vec4{};
}

std::unique_ptr<Material> Material::Create(std::string_view shaderName) {
    auto m = std::make_unique<Material>();
    if (!m->SetShader(shaderName)) m->shader = "Sprite";
    return m;
}

Material* Material::Default() {
    static Material* m = [] {
        auto* d = new Material();  // lives as long as the program, like loaded assets
        d->SetName("Default");
        return d;
    }();
    return m;
}

bool Material::SetShader(std::string_view shaderName) {
    if (!FindShaderDef(shaderName)) return false;
    shader.assign(shaderName);
    return true;
}

const ShaderDef* Material::Def() const {
    // The shader field can be assigned directly, so the cached definition is reused only while the
    // name it was resolved for still matches.
    if (!_def || _defName != shader) {
        _def = FindShaderDef(shader);
        if (!_def) {
            Log::Warning("material \"" + Name() + "\": unknown shader \"" + shader +
                         "\", drawing it as a plain sprite");
            _def = &PlainShaderDef();
        }
        // Remembered for unknown names too; otherwise the lookup and the warning would repeat at
        // every call.
        _defName = shader;
    }
    return _def;
}

namespace {

// A LoadError raised on the way ends in the catch below as error text and a null result, so a
// half-read material is not handed out.
std::unique_ptr<Asset> LoadMaterial(std::string_view name, const std::string& path, std::string& error) {
    std::string shown = "Materials/" + std::string(name) + ".json";
    DataIO::Context ctx;
    ctx.file = shown;
    try {
        DataIO::Json doc = DataIO::ParseFile(path, shown);
        if (!doc.is_object()) ctx.Fail("a material is {\"shader\": name, \"parameters\": {...}}");
        auto m = std::make_unique<Material>();
        m->SetName(std::string(name));
        auto s = doc.find("shader");
        ctx.fields = {"shader"};
        if (s == doc.end() || !s->is_string()) ctx.Fail("a material needs \"shader\": a shader name");
        if (!m->SetShader(s->get<std::string>())) {
            std::string known;
            for (auto& d : ShaderDefs()) known += (known.empty() ? "" : ", ") + std::string(d.name);
            ctx.Fail("unknown shader \"" + s->get<std::string>() + "\" (known: " + known + ")");
        }
        if (auto p = doc.find("parameters"); p != doc.end()) {
            ctx.fields = {"parameters"};
            if (!p->is_object()) ctx.Fail("expected an object of parameter values");
            for (auto& [key, v] : p->items()) {
                ctx.fields = {"parameters", key};
                Vec4 value;
                if (v.is_number())
                    value.x = DataIO::FloatOf(v, ctx);
                else if (v.is_array() && v.size() >= 2 && v.size() <= 4) {
                    // Components that are not given stay 0: [2, 3] becomes (2, 3, 0, 0), just as a
                    // single number fills x alone.
                    float* f[4] = {&value.x, &value.y, &value.z, &value.w};
                    for (size_t i = 0; i < v.size(); ++i) {
                        if (!v[i].is_number()) ctx.Fail("expected numbers");
                        *f[i] = DataIO::FloatOf(v[i], ctx);
                    }
                } else
                    ctx.Fail("expected a number or a list of 2 to 4 numbers");
                m->Parameters().SetVector(key, value);
            }
        }
        for (auto& [key, v] : doc.items())
            if (key != "shader" && key != "parameters") {
                ctx.fields = {key};
                ctx.Fail("unknown key (a material has \"shader\" and \"parameters\")");
            }
        return m;
    } catch (const DataIO::LoadError& e) {
        error = e.what();
        return nullptr;
    }
}

// The initialiser runs during static initialisation and registers the loader for .json files under
// Materials; the bool is there to give the call a place to run.
[[maybe_unused]] const bool g_kind = [] {
    AssetDatabase::RegisterKind(Material::StaticType(), "Materials", {".json"}, &LoadMaterial);
    return true;
}();

}  // namespace

}  // namespace Engine
