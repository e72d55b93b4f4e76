#pragma once
// Text labels: TrueType glyphs (a Chinese-capable font), alignment, wrapping by width and rich text.
//
// Rich text tags: <color=#rrggbb[aa]> or <color=name>, <b>, <size=N> (canvas units), <style=Name>
// with the styles of UI/TextStyles.json, each closed by its </tag>. A tag that is not one of these is
// shown as text. Lines break at spaces and between Han characters, never before a closing
// punctuation mark (the character before it goes down with it) nor after an opening one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Data/Asset.h"
#include "Engine/UI/Graphics.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    std::string name;
    bool hasColor = false;
    Color color;
    bool bold = false;
    float sizeScale = 1;
    // A key-cap: a rounded box behind the run.
    bool hasBackground = false;
    Color background;
    Vec2 padding{0, 0};  // canvas units at size 1, scaled by the font size / 32
};

// The named rich-text styles, loaded from UI/TextStyles.json.
class TextStyleSheet final : public Asset {
    RR_TYPE(TextStyleSheet)
public:
    TextStyleSheet() = default;
    std::vector<TextStyle> styles;

    const TextStyle* Find(std::string_view name) const;

    // The game's sheet (UI/TextStyles), loaded on first use; empty with the load error when it is bad.
    static const TextStyleSheet& Default();
    static const std::string& DefaultError();
    // Forgets the loaded sheet so the next use loads it again (tests, asset reloads).
    static void ResetDefault();
    static bool Parse(const std::string& jsonText, const std::string& shownName, TextStyleSheet& out,
                      std::string& error);
};

struct TextLayoutData;

class UIText final : public UIGraphic {
    RR_TYPE(UIText)
public:
    UIText();
    ~UIText() override;

    std::string text;
    // Canvas units (the height of an em).
    float fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    bool bold = false;
    float lineSpacing = 1;
    // Fitting a text that is too big for its rectangle (too wide without wrapping, too tall with it):
    // first the font shrinks in steps, down to minFontSize (0 or not below fontSize: it never shrinks);
    // then, with ellipsis, what still does not fit is cut and the last line kept ends with "…".
    float minFontSize = 0;
    bool ellipsis = false;
    // Shown through the translation table (Localization); off for what the player typed.
    bool localize = true;

    const std::string& Text() const { return text; }
    // Also callable from data (a button's click setting a label).
    void SetText(std::string t) { text = std::move(t); }

    // Lays the text out now for the object's current rectangle (also done every frame by the system).
    void UpdateLayout();
    // The laid-out lines, as code point ranges of the shown characters (tags removed).
    size_t LineCount() const;
    std::u32string LineText(size_t line) const;
    // Width and height the text takes, canvas units.
    Vec2 TextSize() const;
    // The font size the text was fitted to, and whether it was cut with an ellipsis.
    float FittedFontSize() const;
    bool Truncated() const;
    // Caret support: shown characters, the caret's position before character `index` (bottom of its
    // line, object units) and its line height; the character boundary nearest a point.
    size_t ShownLength() const;
    Vec2 CaretPosition(size_t index, float* lineHeight = nullptr) const;
    size_t IndexAt(Vec2 local) const;
    // Shifts the text sideways inside its rectangle (single-line fields keep the caret in view).
    void SetScrollOffset(float x) { _scrollX = x; }
    float ScrollOffset() const { return _scrollX; }

    void Emit(UIEmitContext& ctx) override;

    // The data check of the text field: every <style=...> must name a style of the sheet.
    static bool CheckStyles(const std::string& text, std::string& error);

private:
    void Layout(float canvasScale, const Rect& rect) const;

    mutable std::unique_ptr<TextLayoutData> _layout;
    float _scrollX = 0;
};

}  // namespace Engine
