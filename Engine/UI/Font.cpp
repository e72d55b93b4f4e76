#include "Engine/UI/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Data/Files.h"

namespace Engine::UIFont {

namespace {

constexpr int FirstAtlasSize = 1024;
constexpr int LargestAtlasSize = 2048;
constexpr int ShapeRowHeight = 48;
constexpr int RoundedSize = 48;
constexpr float RoundedRadius = 16;

struct Candidate {
    const char* path;
    int face;
};
// Face 0 of the Noto collection draws Japanese shapes; its simplified Chinese face is 2.
constexpr Candidate Candidates[] = {
    {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
    {"/usr/share/fonts/wqy-microhei/wqy-microhei.ttc", 0},
    {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 0},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
    {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 0},
};

struct State {
    bool ready = false;
    bool failed = false;
    std::string error;
    std::string path;
    int face = 0;
    std::unordered_map<int, TTF_Font*> fonts;  // pixel size * 2 + bold
    std::unordered_map<uint64_t, Glyph> glyphs;
    CanvasImage atlas;
    uint32_t generation = 1;
    int penX = 0, penY = ShapeRowHeight, rowHeight = 0;
    // Programs that never call Shutdown (tests) still close their fonts at exit.
    ~State() {
        for (auto& [k, f] : fonts)
            if (f && TTF_WasInit()) TTF_CloseFont(f);
    }
};

State& S() {
    static State s;
    return s;
}

uint64_t Key(char32_t cp, int px, bool bold) {
    return static_cast<uint64_t>(cp) | (static_cast<uint64_t>(px) << 32) | (bold ? 1ull << 48 : 0);
}

TTF_Font* FontAt(int px, bool bold) {
    State& s = S();
    int key = px * 2 + (bold ? 1 : 0);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(s.path.c_str(), px, s.face);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    s.fonts[key] = f;
    return f;
}

constexpr uint32_t White(uint8_t a) {
    return 0x00FFFFFFu | (static_cast<uint32_t>(a) << 24);
}

// The white block and the rounded box sit in the top row of the atlas.
void DrawShapes(CanvasImage& a) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) a.rgba[y * a.width + x] = White(255);
    const int ox = 8;
    for (int y = 0; y < RoundedSize; ++y) {
        for (int x = 0; x < RoundedSize; ++x) {
            // Coverage of a rounded square by 4 x 4 samples, for soft edges.
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    float px = x + (sx + 0.5f) / 4, py = y + (sy + 0.5f) / 4;
                    float cx = std::clamp(px, RoundedRadius, RoundedSize - RoundedRadius);
                    float cy = std::clamp(py, RoundedRadius, RoundedSize - RoundedRadius);
                    float dx = px - cx, dy = py - cy;
                    inside += dx * dx + dy * dy <= RoundedRadius * RoundedRadius;
                }
            }
            a.rgba[y * a.width + ox + x] = White(static_cast<uint8_t>(inside * 255 / 16));
        }
    }
}

void ResetAtlas(int size) {
    State& s = S();
    s.atlas.width = s.atlas.height = size;
    s.atlas.rgba.assign(static_cast<size_t>(size) * size, 0);
    DrawShapes(s.atlas);
    s.penX = 0;
    s.penY = ShapeRowHeight;
    s.rowHeight = 0;
    ++s.atlas.version;
}

void Grow() {
    State& s = S();
    int old = s.atlas.width, size = old * 2;
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, 0);
    for (int y = 0; y < old; ++y)
        std::copy_n(s.atlas.rgba.begin() + static_cast<ptrdiff_t>(y) * old, old,
                    pixels.begin() + static_cast<ptrdiff_t>(y) * size);
    s.atlas.rgba.swap(pixels);
    s.atlas.width = s.atlas.height = size;
    ++s.atlas.version;
}

// Room for a w x h picture (with a pixel of space around it); false when the atlas is full.
bool Place(int w, int h, int& x, int& y) {
    State& s = S();
    w += 1;
    h += 1;
    if (s.penX + w > s.atlas.width) {
        s.penX = 0;
        s.penY += s.rowHeight;
        s.rowHeight = 0;
    }
    if (s.penY + h > s.atlas.height) return false;
    x = s.penX;
    y = s.penY;
    s.penX += w;
    s.rowHeight = std::max(s.rowHeight, h);
    return true;
}

}  // namespace

bool Init(std::string& error) {
    State& s = S();
    if (s.ready) return true;
    if (s.failed) {
        error = s.error;
        return false;
    }
    std::string looked;
    auto tryPath = [&](const std::string& p, int face) {
        looked += (looked.empty() ? "" : ", ") + p;
        // Only a plain file: the font library would wait forever on a pipe.
        if (!Files::IsRegularFile(p)) return false;
        s.path = p;
        s.face = face;
        return true;
    };
    bool found = false;
    if (const char* env = std::getenv("ROTRUNNER_FONT"); env && *env) {
        found = tryPath(env, 0);
        // The player chose this font: not finding it is worth saying, even though another will do.
        if (!found)
            Log::Warning(std::string("ROTRUNNER_FONT names ") + env +
                         ", which is no font file (missing, or not a plain file); using the system's font");
    }
    for (const Candidate& c : Candidates)
        if (!found) found = tryPath(c.path, c.face);
    if (!found) {
        s.failed = true;
        s.error = "no Chinese-capable font found (looked for " + looked +
                  "); install the package fonts-wqy-microhei or set ROTRUNNER_FONT to a .ttf/.ttc file";
        error = s.error;
        return false;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        s.failed = true;
        s.error = std::string("the font library did not start: ") + TTF_GetError();
        error = s.error;
        return false;
    }
    if (!FontAt(32, false)) {
        s.failed = true;
        s.error = "the font " + s.path + " cannot be opened: " + TTF_GetError();
        error = s.error;
        return false;
    }
    ResetAtlas(FirstAtlasSize);
    s.ready = true;
    return true;
}

bool Ready() {
    return S().ready;
}
const std::string& FontPath() {
    return S().path;
}

Glyph* Find(char32_t cp, int px, bool bold) {
    State& s = S();
    uint64_t key = Key(cp, px, bold);
    if (auto it = s.glyphs.find(key); it != s.glyphs.end()) return &it->second;
    Glyph g;
    g.codePoint = cp;
    g.pixelSize = px;
    g.bold = bold;
    TTF_Font* f = s.ready ? FontAt(px, bold) : nullptr;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (f && cp >= 0x20 &&
        TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) == 0) {
        g.advance = static_cast<float>(advance);
        g.blank = maxx <= minx || maxy <= miny;
    } else {
        g.blank = true;
    }
    return &s.glyphs.emplace(key, g).first->second;
}

bool Draw(Glyph& g) {
    State& s = S();
    if (g.blank) return false;
    if (g.generation == s.generation) return true;
    TTF_Font* f = FontAt(g.pixelSize, g.bold);
    if (!f) return false;
    SDL_Surface* raw =
        TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(g.codePoint), SDL_Color{255, 255, 255, 255});
    if (!raw) {
        g.blank = true;
        return false;
    }
    SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!surf) return false;
    SDL_LockSurface(surf);
    auto alphaAt = [&](int x, int y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surf->pixels) + y * surf->pitch);
        return static_cast<uint8_t>(row[x] >> 24);
    };
    int x0 = surf->w, y0 = surf->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surf->h; ++y)
        for (int x = 0; x < surf->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    bool ok = false;
    if (x1 < 0) {
        g.blank = true;
    } else {
        int w = x1 - x0 + 1, h = y1 - y0 + 1, ax = 0, ay = 0;
        bool placed = Place(w, h, ax, ay);
        if (!placed && s.atlas.width < LargestAtlasSize) {
            Grow();
            placed = Place(w, h, ax, ay);
        }
        if (!placed) {
            // Full at the largest size: start over; what is still shown is drawn again on demand.
            ++s.generation;
            ResetAtlas(s.atlas.width);
            placed = Place(w, h, ax, ay);
        }
        if (placed) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    s.atlas.rgba[static_cast<size_t>(ay + y) * s.atlas.width + ax + x] =
                        White(alphaAt(x0 + x, y0 + y));
            ++s.atlas.version;
            int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
            TTF_GlyphMetrics32(f, static_cast<Uint32>(g.codePoint), &minx, &maxx, &miny, &maxy, &adv);
            // The rendered surface starts at the pen (or at the glyph's left edge when it reaches
            // back over the pen) and at the font's ascent line.
            g.atlasX = ax;
            g.atlasY = ay;
            g.width = w;
            g.height = h;
            g.offsetX = x0 + std::min(0, minx);
            g.offsetY = TTF_FontAscent(f) - y0;
            g.generation = s.generation;
            ok = true;
        }
    }
    SDL_UnlockSurface(surf);
    SDL_FreeSurface(surf);
    return ok;
}

LineMetrics Line(int px) {
    LineMetrics m;
    TTF_Font* f = S().ready ? FontAt(px, false) : nullptr;
    if (!f) {
        m.ascent = px * 0.8f;
        m.descent = px * 0.2f;
        m.lineSkip = static_cast<float>(px);
        return m;
    }
    m.ascent = static_cast<float>(TTF_FontAscent(f));
    m.descent = static_cast<float>(-TTF_FontDescent(f));
    m.lineSkip = static_cast<float>(TTF_FontLineSkip(f));
    return m;
}

float Kerning(char32_t a, char32_t b, int px, bool bold) {
    if (a < 0x80 && b < 0x80) {
        TTF_Font* f = S().ready ? FontAt(px, bold) : nullptr;
        if (f)
            return static_cast<float>(
                TTF_GetFontKerningSizeGlyphs32(f, static_cast<Uint32>(a), static_cast<Uint32>(b)));
    }
    return 0;
}

CanvasImage& Atlas() {
    return S().atlas;
}
uint32_t Generation() {
    return S().generation;
}
Rect WhiteRect() {
    return {2, 2, 6, 6};
}
Rect RoundedRect() {
    return {8, 0, 8 + RoundedSize, RoundedSize};
}
float RoundedBorder() {
    return RoundedRadius;
}

void Shutdown() {
    State& s = S();
    for (auto& [k, f] : s.fonts)
        if (f) TTF_CloseFont(f);
    s.fonts.clear();
    s.glyphs.clear();
    if (s.ready && TTF_WasInit()) TTF_Quit();
    s.ready = false;
}

}  // namespace Engine::UIFont
