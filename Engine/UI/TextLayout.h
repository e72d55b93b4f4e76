#pragma once
// Internal to the interface module: UTF-8 decoding, the line-break rules and the laid-out form of a
// text label.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/UI/Font.h"
#include "Engine/UI/Text.h"

namespace Engine::TextRules {

// Decodes the code point at `i` and moves `i` past it; a broken sequence reads as U+FFFD and moves
// one byte, so a cut never lands inside a code point.
char32_t Decode(std::string_view s, size_t& i);
void Append(std::string& out, char32_t cp);
size_t CodePointCount(std::string_view s);
// Byte offset of code point `index` (the size when past the end).
size_t ByteOffset(std::string_view s, size_t index);

bool IsClosingPunctuation(char32_t c);
bool IsOpeningPunctuation(char32_t c);
bool IsHan(char32_t c);  // Han, kana, Hangul and full-width forms: a line may break on either side
// May a line break between a and b?
bool CanBreakBetween(char32_t a, char32_t b);

// Greedy lines over characters of the given widths: each line is [begin, end). Spaces at the end of
// a line hang past the width; '\n' always ends a line. Spaces a wrap leaves at the start of a line
// go to the end of the line before.
struct Span {
    uint32_t begin, end;
};
void BreakLines(const char32_t* cps, const float* widths, size_t n, float maxWidth, bool wrap,
                std::vector<Span>& out);

}  // namespace Engine::TextRules

namespace Engine {

struct TextLayoutData {
    struct Run {
        Color color;
        bool hasColor = false;
        bool bold = false;
        float size = 32;  // canvas units
        int box = -1;     // key-cap box group, or -1
        Color boxColor;
        Vec2 padding{};
    };
    struct Char {
        char32_t cp = 0;
        uint16_t run = 0;
        uint32_t line = 0;
        float x = 0;      // left of the character's cell, object units
        float width = 0;  // advance with padding
        float lead = 0;   // padding before the glyph
        UIFont::Glyph* glyph = nullptr;
    };
    struct Line {
        uint32_t begin = 0, end = 0;
        float width = 0, baseline = 0, ascent = 0, descent = 0;
    };
    struct Box {
        Rect rect;
        Color color;
    };

    // What the layout was made for.
    std::string text;
    float fontSize = -1, scale = -1, lineSpacing = -1;
    Rect rect{};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false, rich = false, bold = false;
    float minFontSize = 0;
    bool ellipsis = false;
    uint64_t styleVersion = 0;
    int languageVersion = -1;
    bool localize = true;
    bool valid = false;

    std::vector<Run> runs;
    std::vector<Char> chars;
    std::vector<Line> lines;
    std::vector<Box> boxes;
    Vec2 size{};
    float fitScale = 1;      // the sizes used, as a part of the label's own
    bool truncated = false;  // cut with an ellipsis

    // Scratch kept between layouts.
    std::vector<float> baseSizes;  // each run's size and padding before fitting
    std::vector<Vec2> basePadding;
    std::vector<char32_t> cps;
    std::vector<float> widths;
    std::vector<TextRules::Span> spans;
    struct Open {
        int kind;  // 0 colour, 1 bold, 2 size, 3 style
        Color color;
        float size;
        const TextStyle* style;
        int id;
    };
    std::vector<Open> stack;
};

uint64_t TextStyleVersion();

}  // namespace Engine
