/*
 * Turns a label's UTF-8 text into placed glyphs and draws them. TextRules decodes characters and
 * breaks lines; the style sheet, loaded on first use, holds the looks that style tags name.
 * UIText::Layout does the main work: translate, split into characters and style runs, measure,
 * break, align, build boxes, then shrink or cut text that overflows. Its result is cached in
 * _layout and rebuilt when an input or the style or language version has changed. The query
 * methods read the last layout, so UpdateLayout or Emit has to run before them.
 */
#include "Engine/UI/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/Core/Log.h"
#include "Engine/Core/Register.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/FieldReader.h"
#include "Engine/Data/Files.h"
#include "Engine/Render/CanvasDrawList.h"
#include "Engine/UI/Draw.h"
#include "Engine/UI/Localization.h"
#include "Engine/UI/TextLayout.h"

namespace Engine {

// ---------------- UTF-8 and line-break rules ----------------

namespace TextRules {

// Reads the character at byte i, which must be below s.size(), and moves i past it. A broken
// sequence gives U+FFFD and moves one byte only, so callers' loops always advance and pick up
// again at the next valid start.
char32_t Decode(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // C0 and C1 could only start over-long two-byte forms and nothing above F4 is valid, so these
    // lead bytes count as broken, as do stray continuation bytes.
    int extra = (c >= 0xC2 && c <= 0xDF)   ? 1
                : (c >= 0xE0 && c <= 0xEF) ? 2
                : (c >= 0xF0 && c <= 0xF4) ? 3
                                           : -1;
    // i + extra is the last byte the sequence needs; a text cut off in the middle of a character
    // ends up here.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    // The mask keeps the payload of the lead byte: 5, 4 or 3 bits for 1, 2 or 3 further bytes. E4
    // B8 AD gives 4, then 0x138, then 0x4E2D.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char d = byte(i + k);
        if ((d & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    // Over-long forms and surrogates are broken too.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// The reverse of Decode: each further byte carries six bits, the lowest bits last, so U+4E2D
// becomes E4 B8 AD.
void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t CodePointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) Decode(s, i);
    return n;
}

// Index 2 in "a中b" is byte 4. An index past the end gives s.size().
size_t ByteOffset(std::string_view s, size_t index) {
    size_t i = 0;
    for (size_t n = 0; n < index && i < s.size(); ++n) Decode(s, i);
    return i;
}

// Marks that must not begin a line. CanBreakBetween refuses a break before them, and BreakLines
// lets them hang past the edge when it has to cut.
bool IsClosingPunctuation(char32_t c) {
    switch (c) {
        case U'，':
        case U'。':
        case U'！':
        case U'？':
        case U'：':
        case U'；':
        case U'、':
        case U'）':
        case U'》':
        case U'」':
        case U'』':
        case U'】':
        case U'〕':
        case U'〉':
        case U'”':
        case U'’':
        case U'…':
        case U'．':
        case U'～':
        case U',':
        case U'.':
        case U'!':
        case U'?':
        case U':':
        case U';':
        case U')':
        case U']':
        case U'}':
        case U'%':
            return true;
        default:
            return false;
    }
}

bool IsOpeningPunctuation(char32_t c) {
    switch (c) {
        case U'（':
        case U'《':
        case U'「':
        case U'『':
        case U'【':
        case U'〔':
        case U'〈':
        case U'“':
        case U'‘':
        case U'(':
        case U'[':
        case U'{':
            return true;
        default:
            return false;
    }
}

// Wider than its name: the ranges also take in kana, Hangul and full-width forms. The curly quotes
// and the ellipsis lie outside the ranges and are listed one by one.
bool IsHan(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF) || c == U'“' || c == U'”' ||
           c == U'‘' || c == U'’' || c == U'…';
}

// Punctuation is tested first and overrules the rest: 中。 stays together although a Han character
// otherwise allows a break on either side. Two Latin letters never part.
bool CanBreakBetween(char32_t a, char32_t b) {
    if (IsClosingPunctuation(b) || IsOpeningPunctuation(a)) return false;
    if (a == U' ' || a == U'\t') return true;
    return IsHan(a) || IsHan(b);
}

// Fills out with [begin, end) ranges that cover the text without gaps; newlines and trailing
// spaces belong to the line they end. With widths of 10 and a limit of 35, "AB CD" overflows at C
// and gives {0,3} and {3,5}. For non-empty text each pass takes at least one character, which
// guarantees an end.
void BreakLines(const char32_t* cps, const float* widths, size_t n, float maxWidth, bool wrap,
                std::vector<Span>& out) {
    out.clear();
    auto isSpace = [&](size_t k) { return cps[k] == U' ' || cps[k] == U'\t'; };
    size_t s = 0;
    // Empty text still gets one empty line, so a label without characters has a line for the
    // caret.
    while (s < n || (out.empty() && n == 0)) {
        if (n == 0) {
            out.push_back({0, 0});
            break;
        }
        float w = 0;
        size_t i = s;
        size_t end = n;
        bool broke = false;
        for (; i < n; ++i) {
            if (cps[i] == U'\n') {
                end = i + 1;
                broke = true;
                break;
            }
            // i > s keeps a character wider than the whole line from producing an empty line,
            // spaces never start a wrap, and the 0.01 forgives rounding in the summed widths.
            if (wrap && i > s && !isSpace(i) && w + widths[i] > maxWidth + 0.01f) {
                size_t k = i;
                while (k > s && !CanBreakBetween(cps[k - 1], cps[k])) --k;
                if (k == s) {
                    // No break opportunity on the line (a long word, or a line too narrow for a
                    // character and its marks): cut here, letting closing marks hang past the edge
                    // rather than start the next line.
                    k = i;
                    while (k < n && IsClosingPunctuation(cps[k])) ++k;
                }
                end = k;
                // Spaces the wrap leaves behind hang at the end of this line.
                while (end < n && isSpace(end)) ++end;
                broke = true;
                break;
            }
            w += widths[i];
        }
        if (!broke) end = n;
        out.push_back({static_cast<uint32_t>(s), static_cast<uint32_t>(end)});
        s = end;
        // A final newline opens one more, empty line.
        if (s == n && n > 0 && cps[n - 1] == U'\n')
            out.push_back({static_cast<uint32_t>(n), static_cast<uint32_t>(n)});
    }
}

}  // namespace TextRules

// ---------------- the style sheet ----------------

namespace {

struct SheetState {
    bool loaded = false;
    TextStyleSheet sheet;
    std::string error;
    uint64_t version = 1;
};

// Built on first use, so it is ready even for code that runs during static initialisation.
SheetState& Sheet() {
    static SheetState s;
    return s;
}

constexpr const char* SheetName = "UI/TextStyles.json";

// "#ff8000" gives 1, 0.502 and 0; alpha stays 1 unless two more digits follow. out is written only
// on success.
bool ReadHexColor(std::string_view s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 1; i < s.size(); i += 2) {
        auto hex = [](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        int hi = hex(s[i]), lo = hex(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// Serves the colour tags in labels; style sheets accept hex colours alone. Names are matched
// exactly, in lower case.
bool ReadNamedColor(std::string_view s, Color& out) {
    struct Named {
        const char* name;
        Color c;
    };
    static const Named names[] = {
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"brown", {0.65f, 0.16f, 0.16f, 1}},
        {"silver", {0.75f, 0.75f, 0.75f, 1}},
    };
    for (const Named& n : names)
        if (s == n.name) {
            out = n.c;
            return true;
        }
    return ReadHexColor(s, out);
}

}  // namespace

RR_REGISTER(TextStyleSheet, Engine::Asset) {}

// Gives null for an unknown name. The pointer goes into styles and is good only until that vector
// changes.
const TextStyle* TextStyleSheet::Find(std::string_view name) const {
    for (const TextStyle& s : styles)
        if (s.name == name) return &s;
    return nullptr;
}

// Stops at the first bad entry; ctx.fields is set beforehand so that the failure can name the
// place. On false, out may hold the styles read before the fault, so both callers clear or drop
// it.
bool TextStyleSheet::Parse(const std::string& text, const std::string& shown, TextStyleSheet& out,
                           std::string& error) {
    using DataIO::Json;
    DataIO::Context ctx;
    ctx.file = shown;
    try {
        Json doc = DataIO::Parse(text, shown);
        if (!doc.is_object() || !doc.contains("styles") || !doc["styles"].is_object())
            ctx.Fail("a style sheet is {\"styles\": {\"Name\": {\"color\": \"#rrggbb\", ...}}}");
        out.styles.clear();
        for (auto it = doc["styles"].begin(); it != doc["styles"].end(); ++it) {
            TextStyle st;
            st.name = it.key();
            ctx.fields = {"styles", it.key()};
            const Json& v = it.value();
            if (!v.is_object()) ctx.Fail("a style is an object of color, bold, size, background, padding");
            for (auto f = v.begin(); f != v.end(); ++f) {
                ctx.fields = {"styles", it.key(), f.key()};
                const std::string& k = f.key();
                const Json& fv = f.value();
                if (k == "color" || k == "background") {
                    Color c;
                    if (!fv.is_string() || !ReadHexColor(fv.get<std::string>(), c))
                        ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
                    if (k == "color") {
                        st.hasColor = true;
                        st.color = c;
                    } else {
                        st.hasBackground = true;
                        st.background = c;
                    }
                } else if (k == "bold") {
                    if (!fv.is_boolean()) ctx.Fail("expected true or false");
                    st.bold = fv.get<bool>();
                } else if (k == "size") {
                    if (!fv.is_number() || fv.get<double>() <= 0) ctx.Fail("expected a positive size factor");
                    st.sizeScale = DataIO::FloatOf(fv, ctx);
                } else if (k == "padding") {
                    if (!fv.is_array() || fv.size() != 2 || !fv[0].is_number() || !fv[1].is_number())
                        ctx.Fail("expected [x, y]");
                    st.padding = {DataIO::FloatOf(fv[0], ctx), DataIO::FloatOf(fv[1], ctx)};
                } else {
                    ctx.Fail("unknown style property (color, bold, size, background, padding)");
                }
            }
            out.styles.push_back(std::move(st));
        }
    } catch (const DataIO::LoadError& e) {
        error = e.what();
        return false;
    }
    return true;
}

const TextStyleSheet& TextStyleSheet::Default() {
    SheetState& s = Sheet();
    if (!s.loaded) {
        // Set before the reading, so a missing or broken sheet is reported once and not tried
        // again until ResetDefault.
        s.loaded = true;
        std::string root =
            AssetDatabase::Root().empty() ? std::string(ROTRUNNER_SOURCE_ASSETS) : AssetDatabase::Root();
        std::string path = root + "/" + SheetName;
        std::string text, why;
        std::string error;
        if (!Files::ReadAllText(path, text, &why)) {
            s.error = std::string(SheetName) + ": cannot be read (" + why + "; looked for " + path + ")";
            s.sheet.styles.clear();
        } else if (!Parse(text, SheetName, s.sheet, s.error)) {
            s.sheet.styles.clear();
        }
        if (!s.error.empty()) Log::Error(s.error);
    }
    return s.sheet;
}

const std::string& TextStyleSheet::DefaultError() {
    // Loads the sheet first; otherwise the error could be empty just because nothing had been read
    // yet.
    Default();
    return Sheet().error;
}

// Only marks the sheet as stale; the next Default reads it again. The raised version makes cached
// layouts rebuild, which they must, because their tags were resolved against the old styles.
void TextStyleSheet::ResetDefault() {
    SheetState& s = Sheet();
    s.loaded = false;
    s.error.clear();
    ++s.version;
}

uint64_t TextStyleVersion() {
    return Sheet().version;
}

namespace {
// The constant exists to run the registration during static initialisation. Sheets made by this
// loader are separate objects from the one Default keeps.
[[maybe_unused]] const bool registeredSheets = [] {
    AssetDatabase::RegisterKind(
        TextStyleSheet::StaticType(), "UI", {".json"},
        [](std::string_view, const std::string& path, std::string& error) -> std::unique_ptr<Asset> {
            std::string text, why;
            if (!Files::ReadAllText(path, text, &why)) {
                error = path + ": cannot be read (" + why + ")";
                return nullptr;
            }
            auto sheet = std::make_unique<TextStyleSheet>();
            if (!TextStyleSheet::Parse(text, path, *sheet, error)) return nullptr;
            return sheet;
        });
    return true;
}();
}  // namespace

// ---------------- UIText ----------------

namespace {
bool CheckTextField(const void* field, std::string& error) {
    return UIText::CheckStyles(*static_cast<const std::string*>(field), error);
}
}  // namespace

// The values run row by row, and Layout takes them apart that way: value % 3 is the column and
// value / 3 the row, so MiddleRight, 5, is column 2 and row 1.
RR_ENUM_NAMES(TextAnchor, {{"UpperLeft", 0},
                           {"UpperCenter", 1},
                           {"UpperRight", 2},
                           {"MiddleLeft", 3},
                           {"MiddleCenter", 4},
                           {"MiddleRight", 5},
                           {"LowerLeft", 6},
                           {"LowerCenter", 7},
                           {"LowerRight", 8}});

RR_REGISTER(UIText, Engine::UIGraphic) {
    RR_FIELD_CHECKED(text, &CheckTextField);
    RR_FIELD(fontSize);
    RR_FIELD(alignment);
    RR_FIELD(wrap);
    RR_FIELD(richText);
    RR_FIELD(bold);
    RR_FIELD(lineSpacing);
    RR_FIELD(minFontSize);
    RR_FIELD(ellipsis);
    RR_FIELD(localize);
    RR_METHOD(SetText);
}

// Defined here, where TextLayoutData is a complete type, as the unique_ptr in _layout needs for
// destroying it.
UIText::UIText() = default;
UIText::~UIText() = default;

// Finds style names the sheet lacks, so that a misspelled one is reported here; ApplyTag would
// just leave the tag visible as text. An opening without its '>' ends the check, since it is no
// tag.
bool UIText::CheckStyles(const std::string& text, std::string& error) {
    static constexpr std::string_view Open = "<style=";
    for (size_t at = text.find(Open); at != std::string::npos; at = text.find(Open, at + 1)) {
        size_t close = text.find('>', at);
        if (close == std::string::npos) break;
        std::string name = text.substr(at + Open.size(), close - at - Open.size());
        if (!name.empty() && (name.front() == '"' || name.front() == '\'') && name.size() >= 2)
            name = name.substr(1, name.size() - 2);
        const TextStyleSheet& sheet = TextStyleSheet::Default();
        if (sheet.Find(name)) continue;
        error = "unknown text style \"" + name + "\"";
        // Every name is unknown when the sheet failed to load, so that failure is told instead of
        // a list of names.
        if (!TextStyleSheet::DefaultError().empty()) {
            error += " (the style sheet did not load: " + TextStyleSheet::DefaultError() + ")";
        } else {
            error += "; " + std::string(SheetName) + " defines";
            for (size_t i = 0; i < sheet.styles.size(); ++i) error += (i ? ", " : " ") + sheet.styles[i].name;
        }
        return false;
    }
    return true;
}

namespace {

// Turns a canvas size into glyph pixels, kept within 4 to 300: 24 at scale 1.5 gives 36, and 1 at
// scale 1 gives 4.
int PixelSize(float size, float scale) {
    return std::clamp(static_cast<int>(std::lround(size * scale)), 4, 300);
}

// Reads one tag (without the angle brackets) into the open-tag stack; false when it is not a tag
// this label knows, so it is shown as text.
bool ApplyTag(std::string_view tag, TextLayoutData& d, int& nextId) {
    using Open = TextLayoutData::Open;
    // Kinds are 0 colour, 1 bold, 2 size and 3 style. The innermost open tag of the kind is
    // removed even when others were opened after it, so closing bold inside a red span leaves the
    // span red. Without a match the closing tag is refused and shown as text.
    auto closeKind = [&](int kind) {
        for (size_t i = d.stack.size(); i-- > 0;)
            if (d.stack[i].kind == kind) {
                d.stack.erase(d.stack.begin() + static_cast<ptrdiff_t>(i));
                return true;
            }
        return false;
    };
    auto unquote = [](std::string_view v) {
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            return v.substr(1, v.size() - 2);
        return v;
    };
    if (tag == "b") {
        // The id from nextId is new for each tag; RunFor uses a style's id as its box number.
        d.stack.push_back(Open{1, {}, 0, nullptr, nextId++});
        return true;
    }
    if (tag == "/b") return closeKind(1);
    if (tag == "/color") return closeKind(0);
    if (tag == "/size") return closeKind(2);
    if (tag == "/style") return closeKind(3);
    if (tag.starts_with("color=")) {
        Color c;
        if (!ReadNamedColor(unquote(tag.substr(6)), c)) return false;
        d.stack.push_back(Open{0, c, 0, nullptr, nextId++});
        return true;
    }
    if (tag.starts_with("size=")) {
        std::string v(unquote(tag.substr(5)));
        char* end = nullptr;
        float size = std::strtof(v.c_str(), &end);
        // The whole value must be a number above zero: "12px" leaves end at the 'p' and is
        // refused. Writing it as !(size > 0) also turns NaN away.
        if (v.empty() || *end != '\0' || !(size > 0)) return false;
        d.stack.push_back(Open{2, {}, size, nullptr, nextId++});
        return true;
    }
    if (tag.starts_with("style=")) {
        const TextStyle* st = TextStyleSheet::Default().Find(unquote(tag.substr(6)));
        if (!st) return false;
        d.stack.push_back(Open{3, {}, 0, st, nextId++});
        return true;
    }
    return false;
}

TextLayoutData::Run RunFor(const TextLayoutData& d, float baseSize, bool baseBold) {
    TextLayoutData::Run r;
    r.size = baseSize;
    r.bold = baseBold;
    for (const auto& o : d.stack) {
        switch (o.kind) {
            case 0:
                r.hasColor = true;
                r.color = o.color;
                break;
            case 1:
                r.bold = true;
                break;
            case 2:
                r.size = o.size;
                break;
            case 3:
                if (o.style->hasColor) {
                    r.hasColor = true;
                    r.color = o.style->color;
                }
                r.bold = r.bold || o.style->bold;
                r.size *= o.style->sizeScale;
                if (o.style->hasBackground) {
                    r.box = o.id;
                    r.boxColor = o.style->background;
                    // Padding is written for size 32, so a padding of 8 becomes 4 at size 16.
                    r.padding = o.style->padding * (r.size / 32.f);
                }
                break;
        }
    }
    return r;
}

// The box number takes part so that two boxed styles side by side stay two boxes.
bool SameRun(const TextLayoutData::Run& a, const TextLayoutData::Run& b) {
    return a.hasColor == b.hasColor && (!a.hasColor || a.color == b.color) && a.bold == b.bold &&
           a.size == b.size && a.box == b.box;
}

}  // namespace

void UIText::Layout(float scale, const Rect& rect) const {
    std::string error;
    UIFont::Init(error);  // reported by the module; without a font the text takes no room
    if (!_layout) _layout = std::make_unique<TextLayoutData>();
    TextLayoutData& d = *_layout;
    // The rectangle's position is compared as well as its size, because the stored positions are
    // absolute. The two versions stand for the style sheet and the translation table, which can
    // change while the label's own fields stay the same.
    if (d.valid && d.text == text && d.fontSize == fontSize && d.scale == scale &&
        d.rect.Width() == rect.Width() && d.rect.Height() == rect.Height() && d.rect.xMin == rect.xMin &&
        d.rect.yMin == rect.yMin && d.alignment == alignment && d.wrap == wrap && d.rich == richText &&
        d.bold == bold && d.lineSpacing == lineSpacing && d.minFontSize == minFontSize &&
        d.ellipsis == ellipsis && d.styleVersion == TextStyleVersion() && d.localize == localize &&
        d.languageVersion == Localization::Version())
        return;
    d.text = text;
    d.fontSize = fontSize;
    d.scale = scale;
    d.rect = rect;
    d.alignment = alignment;
    d.wrap = wrap;
    d.rich = richText;
    d.bold = bold;
    d.lineSpacing = lineSpacing;
    d.minFontSize = minFontSize;
    d.ellipsis = ellipsis;
    d.styleVersion = TextStyleVersion();
    d.localize = localize;
    d.languageVersion = Localization::Version();
    d.valid = true;

    // 1. Characters and their runs.
    d.runs.clear();
    d.chars.clear();
    // Tags left open last time may still point into an older style sheet; they must be gone before
    // RunFor reads the stack.
    d.stack.clear();
    // Run 0 always exists, so runs.size() - 1 below is a valid index even for text before the
    // first tag.
    d.runs.push_back(RunFor(d, fontSize, bold));
    int nextId = 0;
    std::string_view s = localize ? Localization::Lookup(text) : std::string_view(text);
    for (size_t i = 0; i < s.size();) {
        if (richText && s[i] == '<') {
            // A '<' that meets another '<' before its '>' is plain text, so a "less than" sign
            // ahead of a real tag does not swallow it. Only a tag accepted by ApplyTag is skipped;
            // a refused one falls through and is shown character by character.
            size_t close = s.find('>', i + 1);
            size_t nextOpen = s.find('<', i + 1);
            if (close != std::string_view::npos && close - i <= 80 &&
                (nextOpen == std::string_view::npos || nextOpen > close) &&
                ApplyTag(s.substr(i + 1, close - i - 1), d, nextId)) {
                TextLayoutData::Run r = RunFor(d, fontSize, bold);
                if (!SameRun(r, d.runs.back())) d.runs.push_back(r);
                i = close + 1;
                continue;
            }
        }
        char32_t cp = TextRules::Decode(s, i);
        // Dropped, so a CRLF pair counts as one newline.
        if (cp == U'\r') continue;
        TextLayoutData::Char c;
        c.cp = cp;
        c.run = static_cast<uint16_t>(d.runs.size() - 1);
        d.chars.push_back(c);
    }

    // The unscaled values are kept apart because place can run several times; scaling the runs'
    // current values would compound.
    d.baseSizes.resize(d.runs.size());
    d.basePadding.resize(d.runs.size());
    for (size_t i = 0; i < d.runs.size(); ++i) {
        d.baseSizes[i] = d.runs[i].size;
        d.basePadding[i] = d.runs[i].padding;
    }

    // Lays the characters out with every size times k (steps 2 to 5).
    auto place = [&](float k) {
        const float size = fontSize * k;
        for (size_t i = 0; i < d.runs.size(); ++i) {
            d.runs[i].size = d.baseSizes[i] * k;
            d.runs[i].padding = d.basePadding[i] * k;
        }
        // 2. Widths (with the padding of key-cap boxes at the ends of their runs).
        size_t n = d.chars.size();
        d.cps.resize(n);
        d.widths.resize(n);
        for (size_t i = 0; i < n; ++i) {
            TextLayoutData::Char& c = d.chars[i];
            const TextLayoutData::Run& r = d.runs[c.run];
            int px = PixelSize(r.size, scale);
            // A tab borrows the space glyph, and its width is multiplied by four below.
            c.glyph = UIFont::Find(c.cp == U'\t' ? U' ' : c.cp, px, r.bold);
            // Dividing by scale turns glyph pixels into canvas units: an advance of 30 at scale 2
            // is 15.
            float w = c.cp == U'\n' ? 0.f : c.glyph->advance / scale;
            // Kerning is asked for only within one run, where both characters share size and
            // weight.
            if (i > 0 && d.chars[i - 1].run == c.run)
                w += UIFont::Kerning(d.chars[i - 1].cp, c.cp, px, r.bold) / scale;
            if (c.cp == U'\t') w *= 4;
            c.lead = 0;
            if (r.box >= 0) {
                // first and last look at the neighbouring characters, not at line ends, so a box
                // that wraps is padded only at its outer ends. A single character with advance 20
                // and padding 6 gets width 32 and lead 6; Emit adds lead to move the glyph off the
                // box edge.
                bool first = i == 0 || d.runs[d.chars[i - 1].run].box != r.box;
                bool last = i + 1 == n || d.runs[d.chars[i + 1].run].box != r.box;
                if (first) c.lead = r.padding.x;
                if (first) w += r.padding.x;
                if (last) w += r.padding.x;
            }
            c.width = w;
            d.cps[i] = c.cp;
            d.widths[i] = w;
        }

        // 3. Lines.
        TextRules::BreakLines(d.cps.data(), d.widths.data(), n, rect.Width(), wrap, d.spans);

        // 4. Line metrics and placement.
        d.lines.clear();
        UIFont::LineMetrics base = UIFont::Line(PixelSize(size, scale));
        float total = 0;
        for (const TextRules::Span& sp : d.spans) {
            TextLayoutData::Line ln;
            ln.begin = sp.begin;
            ln.end = sp.end;
            // Starting from the label's own metrics gives an empty line its height.
            ln.ascent = base.ascent / scale;
            ln.descent = base.descent / scale;
            float skip = base.lineSkip / scale;
            float x = 0, visible = 0;
            for (uint32_t i = sp.begin; i < sp.end; ++i) {
                TextLayoutData::Char& c = d.chars[i];
                c.line = static_cast<uint32_t>(d.lines.size());
                c.x = x;
                x += c.width;
                // Trailing spaces keep their positions but are left out of the line's width, so
                // they do not shift centred or right-aligned text.
                if (c.cp != U' ' && c.cp != U'\t' && c.cp != U'\n') visible = x;
                const TextLayoutData::Run& r = d.runs[c.run];
                if (r.size != size) {
                    UIFont::LineMetrics m = UIFont::Line(PixelSize(r.size, scale));
                    ln.ascent = std::max(ln.ascent, m.ascent / scale + r.padding.y);
                    ln.descent = std::max(ln.descent, m.descent / scale + r.padding.y);
                    skip = std::max(skip, m.lineSkip / scale);
                } else if (r.box >= 0) {
                    ln.ascent = std::max(ln.ascent, base.ascent / scale + r.padding.y);
                    ln.descent = std::max(ln.descent, base.descent / scale + r.padding.y);
                }
            }
            // Padding or a large run can outgrow the font's line skip; the line is then as high as
            // its content before lineSpacing is applied.
            skip = std::max(skip, ln.ascent + ln.descent);
            ln.width = visible;
            ln.baseline = skip * lineSpacing;  // line height for now
            total += ln.baseline;
            d.lines.push_back(ln);
        }
        float widest = 0;
        for (auto& ln : d.lines) widest = std::max(widest, ln.width);
        d.size = {widest, total};

        int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
        // y points up and top is where the first line starts: a total of 40 in a rectangle from 0
        // to 100 gives 100, 70 or 40 for the three rows.
        float top = row == 0 ? rect.yMax : row == 1 ? rect.Center().y + total * 0.5f : rect.yMin + total;
        for (auto& ln : d.lines) {
            float height = ln.baseline;
            float gap = height - (ln.ascent + ln.descent);
            // Half of the spare height goes above the text: height 40 with ascent 24 and descent 8
            // leaves 8, so the baseline is 28 below top. From here on baseline is a position and
            // no longer a height.
            ln.baseline = top - gap * 0.5f - ln.ascent;
            top -= height;
            float left = column == 0   ? rect.xMin
                         : column == 1 ? rect.Center().x - ln.width * 0.5f
                                       : rect.xMax - ln.width;
            for (uint32_t i = ln.begin; i < ln.end; ++i) d.chars[i].x += left;
        }

        // 5. Key-cap boxes, one per run piece on each line.
        d.boxes.clear();
        for (const auto& ln : d.lines) {
            for (uint32_t i = ln.begin; i < ln.end;) {
                const TextLayoutData::Run& r = d.runs[d.chars[i].run];
                if (r.box < 0) {
                    ++i;
                    continue;
                }
                uint32_t j = i;
                while (j < ln.end && d.runs[d.chars[j].run].box == r.box) ++j;
                UIFont::LineMetrics m = UIFont::Line(PixelSize(r.size, scale));
                // The padding in x is already part of the first and last characters' widths, so
                // only y adds it here.
                float x0 = d.chars[i].x, x1 = d.chars[j - 1].x + d.chars[j - 1].width;
                float y0 = ln.baseline - m.descent / scale - r.padding.y,
                      y1 = ln.baseline + m.ascent / scale + r.padding.y;
                d.boxes.push_back({Rect{x0, y0, x1, y1}, r.boxColor});
                i = j;
            }
        }
    };
    auto overflows = [&] {
        const float slack = 0.5f;  // canvas units: rounding of glyph advances
        // Width counts only without wrapping; wrapped text normally shows its overflow as height.
        return d.size.y > rect.Height() + slack || (!wrap && d.size.x > rect.Width() + slack);
    };

    // 6. Fitting: shrink in steps down to the smallest size allowed, then cut with an ellipsis.
    d.fitScale = 1;
    d.truncated = false;
    place(1);
    if (minFontSize > 0 && minFontSize < fontSize && fontSize > 0) {
        const float smallest = minFontSize / fontSize;
        while (overflows() && d.fitScale > smallest) {
            // From size 32 down to 24 the factors are 0.92, 0.846, 0.779 and then 0.75; max lands
            // on the limit itself, which ends the loop.
            d.fitScale = std::max(smallest, d.fitScale * 0.92f);
            place(d.fitScale);
        }
    }
    if (ellipsis && overflows() && !d.lines.empty()) {
        // Keep the lines that fit in height (at least one), then shorten the last of them until it and
        // the ellipsis fit in width.
        size_t kept = 0;
        float used = 0;
        for (const auto& ln : d.lines) {
            const float h = (ln.ascent + ln.descent) * lineSpacing;
            if (kept > 0 && used + h > rect.Height() + 0.5f) break;
            used += h;
            ++kept;
        }
        const TextLayoutData::Line last = d.lines[kept - 1];
        uint32_t cut = last.end;
        while (cut > last.begin && (d.chars[cut - 1].cp == U'\n' || d.chars[cut - 1].cp == U' ')) --cut;
        const uint16_t run = d.chars[cut > last.begin ? cut - 1 : last.begin].run;
        const int px = PixelSize(d.runs[run].size, scale);
        const float dots = UIFont::Find(U'\u2026', px, d.runs[run].bold)->advance / scale;
        // Measured from the line's first character because x already includes the alignment
        // offset. With a width of 100 and dots of 10, characters that end at 90.5 or before stay.
        while (cut > last.begin &&
               d.chars[cut - 1].x + d.chars[cut - 1].width - d.chars[last.begin].x + dots >
                   rect.Width() + 0.5f)
            --cut;
        d.chars.resize(cut);
        TextLayoutData::Char c;
        c.cp = U'\u2026';
        c.run = run;
        d.chars.push_back(c);
        d.truncated = true;
        // The characters have changed, so lines, positions and the new character's glyph have to
        // be worked out again, at the size already chosen.
        place(d.fitScale);
    }
}

void UIText::UpdateLayout() {
    Affine2 m;
    Rect rect;
    float scale = 1;
    // An object that cannot be resolved is measured in a huge rectangle, so ordinary text is not
    // wrapped, shrunk or cut.
    if (!UILayout::Resolve(*gameObject(), Render::ScreenSize(), m, rect, scale)) rect = {0, 0, 1e9f, 1e9f};
    Layout(scale, rect);
}

size_t UIText::LineCount() const {
    return _layout ? _layout->lines.size() : 0;
}

std::u32string UIText::LineText(size_t line) const {
    std::u32string s;
    if (!_layout || line >= _layout->lines.size()) return s;
    const auto& ln = _layout->lines[line];
    for (uint32_t i = ln.begin; i < ln.end; ++i)
        if (_layout->chars[i].cp != U'\n') s += _layout->chars[i].cp;
    return s;
}

Vec2 UIText::TextSize() const {
    return _layout ? _layout->size : Vec2{};
}

float UIText::FittedFontSize() const {
    return _layout ? fontSize * _layout->fitScale : fontSize;
}

bool UIText::Truncated() const {
    return _layout && _layout->truncated;
}

// Counts laid-out characters: accepted tags and '\r' are gone, newlines count, and an added
// ellipsis counts as one. CaretPosition and IndexAt use the same indices.
size_t UIText::ShownLength() const {
    return _layout ? _layout->chars.size() : 0;
}

// Gives the lower end of the caret; lineHeight added to it gives the upper end. An index past the
// last character stands after the text. Before the first layout the answer is the origin, with
// fontSize as the height.
Vec2 UIText::CaretPosition(size_t index, float* lineHeight) const {
    if (!_layout || _layout->lines.empty()) {
        if (lineHeight) *lineHeight = fontSize;
        return {};
    }
    const TextLayoutData& d = *_layout;
    size_t lineIndex = d.lines.size() - 1;
    float x = 0;
    if (index < d.chars.size()) {
        lineIndex = d.chars[index].line;
        x = d.chars[index].x;
    } else if (!d.chars.empty()) {
        const auto& c = d.chars.back();
        x = c.x + c.width;
        if (c.cp == U'\n') {
            x = d.rect.xMin;
            lineIndex = d.lines.size() - 1;
        }
    } else {
        // There is no character to measure from, so the caret goes to the edge or centre the
        // alignment would use.
        int column = static_cast<int>(alignment) % 3;
        x = column == 0 ? d.rect.xMin : column == 1 ? d.rect.Center().x : d.rect.xMax;
    }
    const auto& ln = d.lines[lineIndex];
    if (lineHeight) *lineHeight = ln.ascent + ln.descent;
    return {x + _scrollX, ln.baseline - ln.descent};
}

size_t UIText::IndexAt(Vec2 p) const {
    if (!_layout || _layout->chars.empty()) return 0;
    const TextLayoutData& d = *_layout;
    size_t line = 0;
    float best = 1e30f;
    for (size_t i = 0; i < d.lines.size(); ++i) {
        // The middle of a line lies half of (ascent - descent) above its baseline, 8 for 24 and 8.
        // A point above or below the whole text falls to the nearest line.
        float dy = std::fabs(p.y - (d.lines[i].baseline + (d.lines[i].ascent - d.lines[i].descent) * 0.5f));
        if (dy < best) {
            best = dy;
            line = i;
        }
    }
    const auto& ln = d.lines[line];
    float x = p.x - _scrollX;
    for (uint32_t i = ln.begin; i < ln.end; ++i) {
        const auto& c = d.chars[i];
        // To the right of a line that ends in a newline, the newline's own index keeps the caret
        // there; ln.end would already be on the next line.
        if (c.cp == U'\n') return i;
        // Each character splits at its half: one at x 10 with width 8 gives its own index below 14
        // and leaves the rest to its successor.
        if (x < c.x + c.width * 0.5f) return i;
    }
    return ln.end;
}

void UIText::Emit(UIEmitContext& ctx) {
    if (!ctx.list) return;
    const UINode& node = *ctx.node;
    Layout(node.canvasScale, node.rect);
    const TextLayoutData& d = *_layout;
    Color base = DrawColor();
    // Tested after Layout, so a fully transparent label still answers the query methods.
    if (base.a <= 0) return;
    const float scale = node.canvasScale;
    const Affine2& m = node.toScreen;
    // Crisp glyphs: snap to whole pixels when the object is neither scaled nor turned.
    const bool snap =
        std::fabs(m.a - scale) < 1e-4f && std::fabs(m.d - scale) < 1e-4f && m.b == 0 && m.c == 0;

    Rect rounded = UIFont::RoundedRect();
    float border = UIFont::RoundedBorder();
    for (const auto& b : d.boxes) {
        Rect r{b.rect.xMin + _scrollX, b.rect.yMin, b.rect.xMax + _scrollX, b.rect.yMax};
        // The box keeps its own colour under the tint and ignores the label's, but it fades with
        // the label because base.a holds both alphas.
        Color c{b.color.r * _tint.r, b.color.g * _tint.g, b.color.b * _tint.b, b.color.a * base.a};
        // The corner radius is 30% of the height and at most 12: a box 30 high gets 9, one 50 high
        // gets 12. Divided by the border's pixels it becomes the scale Sliced takes.
        float radius = std::min(r.Height() * 0.3f, 12.f);
        UIDraw::Sliced(ctx, r, UIDraw::AtlasRegion(rounded), rounded.Size(),
                       Rect{border, border, border, border}, radius / border, c);
    }

    const uint32_t generation = UIFont::Generation();
    const CanvasImage& atlas = UIFont::Atlas();
    // Rounds to the nearest whole number, halves away from zero; the cast truncates, so 10.4 gives
    // 10 and -2.6 gives -3.
    auto snapped = [](float v) { return static_cast<float>(static_cast<int>(v + (v >= 0 ? 0.5f : -0.5f))); };
    for (const auto& c : d.chars) {
        UIFont::Glyph* g = c.glyph;
        if (!g || g->blank) continue;
        if (g->generation != generation && !UIFont::Draw(*g)) continue;
        const TextLayoutData::Run& r = d.runs[c.run];
        const auto& ln = d.lines[c.line];
        float x0 = c.x + c.lead + _scrollX + g->offsetX / scale;
        float y1 = ln.baseline + g->offsetY / scale;
        Color col = r.hasColor ? Color{r.color.r * _tint.r, r.color.g * _tint.g, r.color.b * _tint.b,
                                       r.color.a * base.a}
                               : base;
        // The atlas may have grown while drawing this glyph: read its size now.
        const float iw = 1.f / static_cast<float>(atlas.width), ih = 1.f / static_cast<float>(atlas.height);
        UIDraw::Region region;
        region.image = &atlas;
        region.uLeft = g->atlasX * iw;
        region.uRight = (g->atlasX + g->width) * iw;
        // Atlas rows count down while v counts up: in an atlas 512 high, a glyph at row 128 with
        // height 32 runs from 0.75 down to 0.6875.
        region.vTop = 1.f - g->atlasY * ih;
        region.vBottom = 1.f - (g->atlasY + g->height) * ih;
        if (snap) {
            // Only the corner is rounded; the size stays the glyph's own in pixels, so one atlas
            // pixel covers one screen pixel.
            Vec2 p = m.Apply({x0, y1 - g->height / scale});
            float sx = snapped(p.x), sy = snapped(p.y);
            UIDraw::ScreenQuad(ctx, Rect{sx, sy, sx + g->width, sy + g->height}, region, Rect{0, 0, 1, 1},
                               col);
        } else {
            UIDraw::Quad(ctx, Rect{x0, y1 - g->height / scale, x0 + g->width / scale, y1}, region, col);
        }
    }
}

}  // namespace Engine
