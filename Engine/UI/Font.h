#pragma once
// Internal to the interface module: the TrueType font, glyph metrics and the CPU glyph atlas the
// renderer draws text from. No SDL types here; Font.cpp holds SDL_ttf.
#include <cstdint>
#include <string>

#include "Engine/Render/CanvasDrawList.h"
#include "Engine/UI/UIBase.h"

namespace Engine::UIFont {

struct Glyph {
    float advance = 0;  // pixels at the glyph's size
    // Picture in the atlas (pixels) and its offset from the pen on the baseline (y up).
    int atlasX = 0, atlasY = 0, width = 0, height = 0;
    int offsetX = 0, offsetY = 0;  // left and top of the picture relative to pen and baseline
    uint32_t generation = 0;       // atlas generation it was drawn in; 0 not drawn yet
    bool blank = false;            // nothing to draw (spaces)
    char32_t codePoint = 0;
    int pixelSize = 0;
    bool bold = false;
};

struct LineMetrics {
    float ascent = 0, descent = 0, lineSkip = 0;  // pixels; descent is positive
};

// Opens the font (once). False with a message that says what to install when no font is found.
bool Init(std::string& error);
bool Ready();
const std::string& FontPath();

// Metrics of a glyph at a pixel size; never null (missing glyphs get the font's replacement).
Glyph* Find(char32_t cp, int pixelSize, bool bold);
// Makes sure the glyph's picture is in the atlas; false when it cannot be drawn.
bool Draw(Glyph& g);
LineMetrics Line(int pixelSize);
float Kerning(char32_t a, char32_t b, int pixelSize, bool bold);

// The atlas the glyphs and the built-in shapes live in, and its generation (it changes when the
// atlas is cleared to make room; glyphs of an older generation are drawn again).
CanvasImage& Atlas();
uint32_t Generation();
// Built-in shapes in the atlas, pixels: a white block and a rounded box (with its border).
Rect WhiteRect();
Rect RoundedRect();
float RoundedBorder();

// Frees the font and the atlas (end of program, tests).
void Shutdown();

}  // namespace Engine::UIFont
