#include "Engine/UI/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Data/Files.h"

namespace Engine::UIFont {

namespace {

constexpr int FirstAtlasSize = 256;  // grows when full: a menu needs little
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
    // The font file, opened once and read with pread by every face (SDL's file streams seek and refill
    // a small buffer thousands of times per face; mapping the file makes every page around a glyph
    // resident). Only the tables and glyphs FreeType asks for are read.
    int fd = -1;
    Sint64 fileSize = 0;
    // One face per style over the mapped file, set to the size asked for: a face per size would load
    // the font's tables (and the hinter's per-glyph data) once for every size.
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;
        bool tried = false;
    };
    Face faces[2];                                // regular, bold
    std::unordered_map<int, LineMetrics> lines;   // by pixel size
    std::unordered_map<uint64_t, float> kerning;  // by pair, size and style
    std::unordered_map<uint64_t, Glyph> glyphs;
    CanvasImage atlas;
    uint32_t generation = 1;
    int penX = 0, penY = ShapeRowHeight, rowHeight = 0;
    // Programs that never call Shutdown (tests) still close their fonts at exit.
    ~State() {
        for (Face& f : faces)
            if (f.font && TTF_WasInit()) TTF_CloseFont(f.font);
    }
};

State& S() {
    static State s;
    return s;
}

uint64_t Key(char32_t cp, int px, bool bold) {
    return static_cast<uint64_t>(cp) | (static_cast<uint64_t>(px) << 32) | (bold ? 1ull << 48 : 0);
}

SDL_RWops* OpenStream();

TTF_Font* FontAt(int px, bool bold) {
    State::Face& face = S().faces[bold ? 1 : 0];
    if (face.font) {
        if (face.size != px && TTF_SetFontSize(face.font, px) == 0) face.size = px;
        return face.size == px ? face.font : nullptr;
    }
    if (face.tried) return nullptr;
    face.tried = true;
    State& s = S();
    SDL_RWops* rw = s.fd >= 0 ? OpenStream() : nullptr;
    face.font = rw ? TTF_OpenFontIndexRW(rw, 1, px, s.face) : nullptr;
    if (face.font) {
        TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
        if (bold) TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
        face.size = px;
    }
    return face.font;
}

// Reads of the font file go through a few cached blocks: FreeType reads glyphs and tables in many small
// pieces close together.
constexpr size_t BlockSize = 16 * 1024;
constexpr size_t BlockCount = 16;
struct Block {
    Sint64 start = -1;
    size_t length = 0;
    uint64_t used = 0;
    std::vector<uint8_t> bytes;
};
Block g_blocks[BlockCount];
uint64_t g_blockClock = 0;

size_t PreadAll(Sint64 at, uint8_t* out, size_t want) {
    size_t done = 0;
    while (done < want) {
        ssize_t n = pread(S().fd, out + done, want - done, at + static_cast<Sint64>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

const Block* BlockAt(Sint64 start) {
    Block* oldest = &g_blocks[0];
    for (Block& b : g_blocks) {
        if (b.start == start) {
            b.used = ++g_blockClock;
            return &b;
        }
        if (b.used < oldest->used) oldest = &b;
    }
    oldest->bytes.resize(BlockSize);
    oldest->length = PreadAll(start, oldest->bytes.data(), BlockSize);
    oldest->start = start;
    oldest->used = ++g_blockClock;
    return oldest;
}

size_t ReadAt(Sint64 at, uint8_t* out, size_t want) {
    if (at < 0 || at >= S().fileSize) return 0;
    if (want >= 4 * BlockSize) return PreadAll(at, out, want);  // whole tables: straight in
    size_t done = 0;
    while (done < want) {
        Sint64 pos = at + static_cast<Sint64>(done);
        Sint64 start = pos - pos % static_cast<Sint64>(BlockSize);
        const Block* b = BlockAt(start);
        size_t from = static_cast<size_t>(pos - start);
        if (from >= b->length) break;
        size_t n = std::min(want - done, b->length - from);
        std::copy_n(b->bytes.data() + from, n, out + done);
        done += n;
    }
    return done;
}

void DropBlocks() {
    for (Block& b : g_blocks) b = Block{};
}

// A stream of the font file for one face, with its own position; closing it leaves the file open.
struct Stream {
    Sint64 at = 0;
};

SDL_RWops* OpenStream() {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new Stream;
    rw->size = [](SDL_RWops*) -> Sint64 { return S().fileSize; };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        auto* st = static_cast<Stream*>(c->hidden.unknown.data1);
        Sint64 to = whence == RW_SEEK_SET   ? offset
                    : whence == RW_SEEK_CUR ? st->at + offset
                                            : S().fileSize + offset;
        if (to < 0) return -1;
        st->at = to;
        return to;
    };
    rw->read = [](SDL_RWops* c, void* ptr, size_t size, size_t count) -> size_t {
        auto* st = static_cast<Stream*>(c->hidden.unknown.data1);
        if (size == 0 || count == 0) return 0;
        size_t done = ReadAt(st->at, static_cast<uint8_t*>(ptr), size * count);
        st->at += static_cast<Sint64>(done);
        return done / size;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* c) -> int {
        delete static_cast<Stream*>(c->hidden.unknown.data1);
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

// Opens the font file. Only a regular file of a sane size: a FIFO or a device would block or never end.
bool OpenFile(const std::string& path, std::string& why) {
    State& s = S();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = fstat(fd, &st) == 0;
    if (!ok) why = std::strerror(errno);
    if (ok && !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ok = false;
    }
    constexpr off_t Largest = 256 << 20;
    if (ok && (st.st_size <= 0 || st.st_size > Largest)) {
        why = st.st_size <= 0 ? "the file is empty" : "the file is larger than 256 MiB";
        ok = false;
    }
    if (!ok) {
        close(fd);
        return false;
    }
    s.fd = fd;
    s.fileSize = st.st_size;
    return true;
}

void CloseFile() {
    State& s = S();
    DropBlocks();
    if (s.fd >= 0) close(s.fd);
    s.fd = -1;
    s.fileSize = 0;
}

// The white block and the rounded box sit in the top row of the atlas.
void DrawShapes(CanvasImage& a) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) a.alpha[y * a.width + x] = 255;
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
            a.alpha[y * a.width + ox + x] = static_cast<uint8_t>(inside * 255 / 16);
        }
    }
}

void ResetAtlas(int size) {
    State& s = S();
    s.atlas.width = s.atlas.height = size;
    s.atlas.alpha.assign(static_cast<size_t>(size) * size, 0);
    DrawShapes(s.atlas);
    s.penX = 0;
    s.penY = ShapeRowHeight;
    s.rowHeight = 0;
    ++s.atlas.version;
}

void Grow() {
    State& s = S();
    int old = s.atlas.width, size = old * 2;
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size, 0);
    for (int y = 0; y < old; ++y)
        std::copy_n(s.atlas.alpha.begin() + static_cast<ptrdiff_t>(y) * old, old,
                    pixels.begin() + static_cast<ptrdiff_t>(y) * size);
    s.atlas.alpha.swap(pixels);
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
    // A candidate that exists is used: one that is no plain font file (a pipe, say, on which the font
    // library would wait for ever) fails below with its name and the reason.
    auto tryPath = [&](const std::string& p, int face) {
        looked += (looked.empty() ? "" : ", ") + p;
        if (!Files::Exists(p)) return false;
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
                         ", which does not exist; using the system's font");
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
    if (std::string why; !OpenFile(s.path, why)) {
        s.failed = true;
        s.error = "the font " + s.path + " cannot be read: " + why;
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
                    s.atlas.alpha[static_cast<size_t>(ay + y) * s.atlas.width + ax + x] =
                        alphaAt(x0 + x, y0 + y);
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
    State& s = S();
    if (auto it = s.lines.find(px); it != s.lines.end()) return it->second;
    LineMetrics m;
    TTF_Font* f = s.ready ? FontAt(px, false) : nullptr;
    if (!f) {
        m.ascent = px * 0.8f;
        m.descent = px * 0.2f;
        m.lineSkip = static_cast<float>(px);
        return m;
    }
    m.ascent = static_cast<float>(TTF_FontAscent(f));
    m.descent = static_cast<float>(-TTF_FontDescent(f));
    m.lineSkip = static_cast<float>(TTF_FontLineSkip(f));
    s.lines.emplace(px, m);
    return m;
}

float Kerning(char32_t a, char32_t b, int px, bool bold) {
    if (a >= 0x80 || b >= 0x80) return 0;
    State& s = S();
    uint64_t key =
        a | (static_cast<uint64_t>(b) << 8) | (static_cast<uint64_t>(px) << 16) | (bold ? 1ull << 48 : 0);
    if (auto it = s.kerning.find(key); it != s.kerning.end()) return it->second;
    TTF_Font* f = s.ready ? FontAt(px, bold) : nullptr;
    if (!f) return 0;
    float k =
        static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, static_cast<Uint32>(a), static_cast<Uint32>(b)));
    s.kerning.emplace(key, k);
    return k;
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
    for (State::Face& f : s.faces) {
        if (f.font) TTF_CloseFont(f.font);
        f = {};
    }
    s.lines.clear();
    s.kerning.clear();
    s.glyphs.clear();
    CloseFile();
    if (s.ready && TTF_WasInit()) TTF_Quit();
    s.ready = false;
    s.failed = false;  // the next Init looks again
    s.error.clear();
}

}  // namespace Engine::UIFont
