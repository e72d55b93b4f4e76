/*
 * Keeps one process-wide table from texts as written to their translations. LoadText parses and
 * checks a whole table before it replaces the current one; Load only reads the file and passes it
 * on. Lookup answers from the table or gives the text back, and Format looks its pattern up first
 * and then fills in the arguments. A successful load and a Clear both raise the version, which
 * callers compare to notice a change.
 */
#include "Engine/UI/Localization.h"

#include <set>
#include <unordered_map>

#include "Engine/Data/FieldReader.h"
#include "Engine/Data/Files.h"

namespace Engine::Localization {

namespace {

// Transparent hashing, together with equal_to<>, lets find take a string_view without building a
// std::string.
struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct State {
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts;
    bool active = false;
    int version = 0;
};

State& S() {
    static State s;
    return s;
}

// A "{N}" (one or two digits) at `at`: its number and the place of its "}".
bool PlaceAt(std::string_view p, size_t at, size_t& number, size_t& close) {
    if (p[at] != '{') return false;
    close = p.find('}', at + 1);
    // The closing brace may be at most three bytes on: "{12}" passes, "{}" and "{123}" are plain
    // text.
    if (close == std::string_view::npos || close == at + 1 || close - at > 3) return false;
    number = 0;
    for (size_t k = at + 1; k < close; ++k) {
        if (p[k] < '0' || p[k] > '9') return false;
        number = number * 10 + static_cast<size_t>(p[k] - '0');
    }
    return true;
}

}  // namespace

bool LoadText(std::string_view text, const std::string& shownName, std::string& error) {
    DataIO::Context ctx;
    ctx.file = shownName;
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts;
    try {
        DataIO::Json doc = DataIO::Parse(text, shownName);
        if (!doc.is_object() || !doc.contains("texts") || !doc["texts"].is_object())
            ctx.Fail(
                "a translation is {\"language\": \"...\", \"texts\": {\"text as written\": "
                "\"translation\"}}");
        for (auto it = doc["texts"].begin(); it != doc["texts"].end(); ++it) {
            ctx.fields = {"texts", it.key()};
            if (!it.value().is_string()) ctx.Fail("expected a text");
            const std::string& to = it.value().get_ref<const std::string&>();
            if (to.empty())
                ctx.Fail("an empty translation (leave the entry out to show the text as written)");
            // A translation that drops or invents an argument would show a wrong or a missing value.
            if (Placeholders(to) != Placeholders(it.key()))
                ctx.Fail("the translation must use the same {N} places as the text (" +
                         Placeholders(it.key()) + ")");
            texts.emplace(it.key(), to);
        }
    } catch (const DataIO::LoadError& e) {
        error = e.what();
        return false;
    }
    State& s = S();
    // Reached only when every entry has passed, so a failed load leaves the old table and version
    // alone.
    s.texts = std::move(texts);
    s.active = true;
    ++s.version;
    return true;
}

bool Load(const std::string& path, std::string& error) {
    std::string text, why;
    if (!Files::ReadAllText(path, text, &why)) {
        error = path + ": " + why;
        return false;
    }
    return LoadText(text, path, error);
}

void Clear() {
    State& s = S();
    s.texts.clear();
    s.active = false;
    // The version goes up here too; setting it back could make it equal to one a label has already
    // seen.
    ++s.version;
}

bool Active() {
    return S().active;
}

int Version() {
    return S().version;
}

bool Has(std::string_view text) {
    return S().texts.find(text) != S().texts.end();
}

// The result points into the table or at the caller's own text, so it must not be kept past the
// next load or Clear.
std::string_view Lookup(std::string_view text) {
    const State& s = S();
    if (!s.active || text.empty()) return text;
    auto it = s.texts.find(text);
    return it == s.texts.end() ? text : std::string_view(it->second);
}

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string_view p = Lookup(pattern);
    std::string out;
    out.reserve(p.size() + 16);
    for (size_t i = 0; i < p.size(); ++i) {
        size_t n = 0, close = 0;
        if (PlaceAt(p, i, n, close) && n < args.size()) {
            // Arguments are copied without being scanned, so a "{1}" inside one stays as it is.
            // The pattern "{1}-{0}" with "a" and "b" gives "b-a".
            out += args.begin()[n];
            i = close;
        } else {
            out += p[i];
        }
    }
    return out;
}

std::string Placeholders(std::string_view pattern) {
    // The set sorts and drops repeats, so a translation may reorder or repeat places: "{1} of {0},
    // {1}" gives "{0},{1}".
    std::set<size_t> seen;
    for (size_t i = 0; i < pattern.size(); ++i) {
        size_t n = 0, close = 0;
        if (PlaceAt(pattern, i, n, close)) seen.insert(n);
    }
    std::string out;
    for (size_t n : seen) out += (out.empty() ? "{" : ",{") + std::to_string(n) + "}";
    return out;
}

}  // namespace Engine::Localization
