#include "Engine/Render/Sprite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/Register.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/FieldReader.h"
#include "Engine/Data/Files.h"
#include "Engine/Render/AtlasPacker.h"
#include "Engine/Render/PngFile.h"

namespace Engine {

RR_REGISTER(Sprite, Engine::Asset) {}

std::unique_ptr<Sprite> Sprite::Create(Texture* texture, RectF pixelRect, Vec2 pivot, float pixelsPerUnit,
                                       SpriteBorder border) {
    auto s = std::make_unique<Sprite>();
    s->SetUp(texture, pixelRect, pivot, pixelsPerUnit, border);
    return s;
}

void Sprite::SetUp(Texture* texture, RectF rect, Vec2 pivot, float ppu, SpriteBorder border, Vec2 pixelSize) {
    _texture = texture;
    _rect = rect;
    _pixelSize = pixelSize.x > 0 && pixelSize.y > 0 ? pixelSize : Vec2{rect.width, rect.height};
    _pivot = pivot;
    _pixelsPerUnit = ppu > 0 ? ppu : 100.f;
    _border = border;
    float w = texture ? static_cast<float>(texture->Width()) : 1.f;
    float h = texture ? static_cast<float>(texture->Height()) : 1.f;
    _uv0.x = rect.x / w;
    _uv1.x = (rect.x + rect.width) / w;
    if (texture && texture->bottomUp) {
        _uv0.y = rect.y / h;
        _uv1.y = (rect.y + rect.height) / h;
    } else {
        // Row 0 of a loaded picture is its top: the sampled coordinate runs downwards.
        _uv0.y = 1.f - rect.y / h;
        _uv1.y = 1.f - (rect.y + rect.height) / h;
    }
}

// Reads the sprites a load asks for, one picture each, and packs those of one batch (a scene, a
// template, one sprite asked for by code) into shared atlas pages when the batch ends, so the sprites a
// scene uses batch together and nothing else is read. Pages whose sprites the next scene does not use
// are released; such a sprite reads its picture again if it is drawn after all.
class SpriteLoader {
    friend class Sprite;

public:
    static std::unique_ptr<Asset> Load(std::string_view name, const std::string& path, std::string& error);
    static void PackPending();
    static void ReleaseUnused(const std::function<bool(const Asset&)>& used);
    static Texture* Restore(Sprite& sprite);

private:
    struct Source {
        std::string name;   // asset name
        std::string shown;  // for messages
        std::string path;   // the PNG, to read it again after a release
        SDL_Surface* surface = nullptr;
        std::vector<uint32_t> kept;      // or its texels as on the page, padded, from the picture cache
        std::string cachePath;           // its file in the picture cache, when there is one
        int x = 0, y = 0, w = 0, h = 0;  // used part, from the top-left of the PNG
        int packedW = 0, packedH = 0;    // its size on the page
        Vec2 pivot{0.5f, 0.5f};
        float ppu = 100.f;
        SpriteBorder border;
        FilterMode filter = FilterMode::Linear;
        Sprite* sprite = nullptr;
    };
    // Pages packed together, with the sprites on them (by id: a sprite may be gone since).
    struct Group {
        std::vector<std::unique_ptr<Texture>> pages;
        std::vector<ObjectId> sprites;
    };
    static bool ReadSource(Source& s, const std::string& pngPath, std::string& error);
    // Its size on the page: its own, or less above the density limit.
    static void SizeOnPage(Source& s);
    static std::string& CacheFolder() {
        static std::string folder;
        return folder;
    }
    // The cache's file for this picture made this way, named by a hash of both.
    static std::string CachePath(const Source& s, const std::string& png);
    static bool ReadKept(Source& s, const std::string& png);
    static void WriteKept(const Source& s, const uint32_t* texels);
    static bool ReadAgain(Sprite& sprite, Source& src);
    static void Pack(std::vector<Source>& sources);
    // The picture with its padding, premultiplied, into `dst` (its padded top-left), rows `stride` apart.
    static void CopyPadded(const Source& s, uint32_t* dst, size_t stride);
    static void CopyScaledPadded(const Source& s, uint32_t* dst, size_t stride);
    static float& Limit() {
        static float limit = 0;
        return limit;
    }
    static size_t& PendingBytes() {
        static size_t n = 0;
        return n;
    }
    static std::vector<Source>& Pending() {
        static std::vector<Source> p;
        return p;
    }
    static std::vector<Group>& Groups() {
        static std::vector<Group> g;
        return g;
    }
};

namespace {
constexpr int AtlasMaxSize = 2048;
constexpr int Padding = 2;  // texels of each picture's edge repeated around it, against bleeding
constexpr size_t KeptDecodedBytes = 8u << 20;
}  // namespace

namespace {
// The size a PNG's header gives, without decoding it; false when it is no PNG header.
bool PngHeaderSize(const std::string& bytes, int& w, int& h) {
    static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), Signature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    auto u32 = [&](size_t at) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    };
    const uint32_t pw = u32(16), ph = u32(20);
    if (pw == 0 || ph == 0 || pw > (1u << 20) || ph > (1u << 20)) return false;
    w = static_cast<int>(pw), h = static_cast<int>(ph);
    return true;
}

uint64_t Fnv(const void* data, size_t n, uint64_t h = 14695981039346656037ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A cheap check of a kept picture's texels, so a cache file spoilt on disk is not drawn.
uint64_t TexelSum(const uint32_t* t, size_t n) {
    uint64_t a = 1, b = 0;
    for (size_t i = 0; i < n; ++i) {
        a += t[i];
        b += a;
    }
    return (b << 32) ^ a;
}

constexpr char KeptMagic[8] = {'R', 'R', 'P', 'I', 'C', 'T', '0', '1'};
}  // namespace

bool SpriteLoader::ReadSource(Source& s, const std::string& pngPath, std::string& error) {
    std::string bytes, why;
    if (!Files::ReadAllText(pngPath, bytes, &why)) {
        error = s.shown + ": cannot read the picture (" + why + ")";
        return false;
    }
    s.kept.clear();
    s.cachePath.clear();
    // With a picture cache the decoding waits until the settings are read: a picture kept as made
    // before is not decoded at all.
    int headerW = 0, headerH = 0;
    const bool deferred = !CacheFolder().empty() && PngHeaderSize(bytes, headerW, headerH);
    bool made = true;
    auto rows = [&](int w, int h, int& stride) -> uint8_t* {
        s.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s.surface) {
            made = false;
            return nullptr;
        }
        stride = s.surface->pitch;
        return static_cast<uint8_t*>(s.surface->pixels);
    };
    auto decode = [&] {
        if (PngFile::Decode(bytes, rows, why)) return true;
        if (s.surface) SDL_FreeSurface(s.surface);
        s.surface = nullptr;
        error = made ? s.shown + ": cannot read the picture (" + why + ")"
                     : s.shown + ": cannot convert the picture (" + SDL_GetError() + ")";
        return false;
    };
    if (!deferred && !decode()) return false;
    const int fullW = deferred ? headerW : s.surface->w, fullH = deferred ? headerH : s.surface->h;
    s.x = s.y = 0;
    s.w = fullW;
    s.h = fullH;
    auto finish = [&] {
        if (!deferred) return true;
        SizeOnPage(s);
        if (ReadKept(s, bytes)) return true;
        if (!decode()) return false;
        if (s.surface->w != fullW || s.surface->h != fullH) {
            error = s.shown + ": cannot read the picture (its header and its pixels differ in size)";
            SDL_FreeSurface(s.surface);
            s.surface = nullptr;
            return false;
        }
        return true;
    };
    std::string side = pngPath.substr(0, pngPath.size() - 4) + ".json";
    if (!Files::Exists(side)) return finish();
    DataIO::Context ctx;
    ctx.file = s.shown.substr(0, s.shown.size() - 4) + ".json";
    try {
        DataIO::Json doc = DataIO::ParseFile(side, ctx.file);
        if (!doc.is_object()) ctx.Fail("a sprite's settings are an object");
        auto numbers = [&](const DataIO::Json& v, size_t n, float* out) {
            if (!v.is_array() || v.size() != n)
                ctx.Fail("expected a list of " + std::to_string(n) + " numbers");
            for (size_t i = 0; i < n; ++i) {
                if (!v[i].is_number()) ctx.Fail("expected a list of " + std::to_string(n) + " numbers");
                out[i] = DataIO::FloatOf(v[i], ctx);
            }
        };
        for (auto& [key, v] : doc.items()) {
            ctx.fields = {key};
            if (key == "pivot") {
                float p[2];
                numbers(v, 2, p);
                s.pivot = {p[0], p[1]};
            } else if (key == "pixelsPerUnit") {
                if (!v.is_number() || v.get<double>() <= 0) ctx.Fail("expected a number above 0");
                s.ppu = DataIO::FloatOf(v, ctx);
                if (s.ppu <= 0) ctx.Fail("expected a number above 0");  // too small for a float
            } else if (key == "rect") {
                float r[4];
                numbers(v, 4, r);
                // In a wide type: x + width of two large ints wraps round and would pass.
                auto whole = [](float f) {
                    return std::isfinite(f) ? static_cast<int64_t>(std::clamp(f, -1e9f, 1e9f)) : -1;
                };
                int64_t x = whole(r[0]), y = whole(r[1]), w = whole(r[2]), h = whole(r[3]);
                if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > fullW || y + h > fullH)
                    ctx.Fail("the rectangle " + DataIO::Shown(v) + " is not inside the " +
                             std::to_string(fullW) + " × " + std::to_string(fullH) + " picture");
                s.x = static_cast<int>(x), s.y = static_cast<int>(y);
                s.w = static_cast<int>(w), s.h = static_cast<int>(h);
            } else if (key == "border") {
                float b[4];
                numbers(v, 4, b);
                for (float f : b)
                    if (f < 0) ctx.Fail("borders are 0 or more pixels");
                s.border = {b[0], b[1], b[2], b[3]};
            } else if (key == "filter") {
                if (v == "Linear")
                    s.filter = FilterMode::Linear;
                else if (v == "Point")
                    s.filter = FilterMode::Point;
                else
                    ctx.Fail("expected \"Linear\" or \"Point\"");
            } else {
                ctx.Fail("unknown key (known: pivot, pixelsPerUnit, rect, border, filter)");
            }
        }
        if (s.border.left + s.border.right > s.w || s.border.bottom + s.border.top > s.h) {
            ctx.fields = {"border"};
            ctx.Fail("the borders are larger than the sprite");
        }
    } catch (const DataIO::LoadError& e) {
        error = e.what();
        return false;
    }
    return finish();
}

void SpriteLoader::SizeOnPage(Source& s) {
    s.packedW = s.w, s.packedH = s.h;
    if (s.filter == FilterMode::Linear && Limit() > 0 && s.ppu > Limit()) {
        double k = Limit() / s.ppu;
        s.packedW = std::max(1, static_cast<int>(std::lround(s.w * k)));
        s.packedH = std::max(1, static_cast<int>(std::lround(s.h * k)));
    }
}

std::string SpriteLoader::CachePath(const Source& s, const std::string& png) {
    // What is made of the picture: the part used, its size on the page, the padding.
    const int32_t made[] = {s.x, s.y, s.w, s.h, s.packedW, s.packedH, Padding};
    const uint64_t h = Fnv(made, sizeof made, Fnv(png.data(), png.size()));
    char name[24];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
    return CacheFolder() + "/" + name + ".texels";
}

bool SpriteLoader::ReadKept(Source& s, const std::string& png) {
    // Magic, the picture's hash, its size on the page, the texel check, then the padded texels.
    std::string file;
    const std::string path = CachePath(s, png);
    s.cachePath = path;
    if (!Files::IsRegularFile(path) || !Files::ReadAllText(path, file)) return false;
    const size_t count =
        static_cast<size_t>(s.packedW + 2 * Padding) * static_cast<size_t>(s.packedH + 2 * Padding);
    constexpr size_t Head = sizeof KeptMagic + 2 * sizeof(int32_t) + sizeof(uint64_t);
    if (file.size() != Head + count * 4 || std::memcmp(file.data(), KeptMagic, sizeof KeptMagic) != 0)
        return false;
    int32_t size[2];
    uint64_t sum;
    std::memcpy(size, file.data() + sizeof KeptMagic, sizeof size);
    std::memcpy(&sum, file.data() + sizeof KeptMagic + sizeof size, sizeof sum);
    if (size[0] != s.packedW || size[1] != s.packedH) return false;
    s.kept.resize(count);
    std::memcpy(s.kept.data(), file.data() + Head, count * 4);
    if (TexelSum(s.kept.data(), count) != sum) {
        s.kept.clear();
        return false;
    }
    return true;
}

void SpriteLoader::WriteKept(const Source& s, const uint32_t* texels) {
    if (CacheFolder().empty() || s.cachePath.empty()) return;
    const size_t count =
        static_cast<size_t>(s.packedW + 2 * Padding) * static_cast<size_t>(s.packedH + 2 * Padding);
    const int32_t size[2] = {s.packedW, s.packedH};
    const uint64_t sum = TexelSum(texels, count);
    std::string file(KeptMagic, sizeof KeptMagic);
    file.append(reinterpret_cast<const char*>(size), sizeof size);
    file.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    file.append(reinterpret_cast<const char*>(texels), count * 4);
    // A cache that cannot be written only costs the next start its time.
    if (Files::CreateDirectories(CacheFolder())) Files::WriteAllTextAtomic(s.cachePath, file, nullptr, false);
}

void Sprite::SetPictureCache(std::string folder) {
    SpriteLoader::CacheFolder() = std::move(folder);
}

std::unique_ptr<Asset> SpriteLoader::Load(std::string_view name, const std::string& path,
                                          std::string& error) {
    Source src;
    src.name = std::string(name);
    src.shown = "Sprites/" + src.name + ".png";
    src.path = path;
    if (!ReadSource(src, path, error)) {
        if (src.surface) SDL_FreeSurface(src.surface);
        return nullptr;
    }
    auto sprite = std::make_unique<Sprite>();
    sprite->SetName(src.name);
    // Size, pivot and borders are known now; the page and its coordinates when the batch is packed.
    sprite->SetUp(nullptr, {0, 0, static_cast<float>(src.w), static_cast<float>(src.h)}, src.pivot, src.ppu,
                  src.border);
    sprite->_restorable = true;
    src.sprite = sprite.get();
    // The picture waits for the batch's packing decoded while the batch is small; past that it is
    // read again when packed, so a large scene never holds all its pictures twice (decoded and packed).
    size_t bytes = src.surface ? static_cast<size_t>(src.surface->pitch) * static_cast<size_t>(src.surface->h)
                               : src.kept.size() * sizeof(uint32_t);
    if (PendingBytes() + bytes > KeptDecodedBytes) {
        SDL_FreeSurface(src.surface);
        src.surface = nullptr;
        src.kept = {};
    } else {
        PendingBytes() += bytes;
    }
    Pending().push_back(std::move(src));
    return sprite;
}

void SpriteLoader::PackPending() {
    if (Pending().empty()) return;
    std::vector<Source> sources;
    sources.swap(Pending());
    PendingBytes() = 0;
    // File-name order, whatever order the data named them in, so a scene packs the same way each time.
    std::sort(sources.begin(), sources.end(),
              [](const Source& a, const Source& b) { return a.name < b.name; });
    Pack(sources);
}

void SpriteLoader::Pack(std::vector<Source>& sources) {
    Group group;
    // Point-filtered pictures cannot share a page with linear ones.
    for (FilterMode mode : {FilterMode::Linear, FilterMode::Point}) {
        std::vector<size_t> chosen;
        std::vector<PackRect> rects;
        for (size_t i = 0; i < sources.size(); ++i)
            if (Source& s = sources[i]; s.filter == mode) {
                SizeOnPage(s);
                chosen.push_back(i);
                rects.push_back({s.packedW + 2 * Padding, s.packedH + 2 * Padding});
            }
        if (chosen.empty()) continue;
        std::vector<PackPage> pages;
        PackAtlas(rects, AtlasMaxSize, pages);
        // Page by page, each picture freed once copied. With a window the page is made on the GPU at
        // once and each picture written into it there, so no page waits on the CPU; headless, pages
        // stay on the CPU.
        std::vector<uint32_t> block;
        for (size_t pageIndex = 0; pageIndex < pages.size(); ++pageIndex) {
            const PackPage& p = pages[pageIndex];
            auto t = std::make_unique<Texture>(p.width, p.height);
            t->filter = mode;
            Texture& page = *t;
            group.pages.push_back(std::move(t));
            const bool onGpu = UploadIfDrawing(page);
            if (!onGpu) page.Pixels().assign(static_cast<size_t>(p.width) * p.height, 0u);
            for (size_t k = 0; k < chosen.size(); ++k) {
                const PackRect& r = rects[k];
                if (r.page != static_cast<int>(pageIndex)) continue;
                Source& s = sources[chosen[k]];
                if (!s.surface && s.kept.empty() && !ReadAgain(*s.sprite, s)) continue;
                uint32_t* dst = page.Pixels().data() + static_cast<size_t>(r.y) * page.Width() + r.x;
                size_t stride = static_cast<size_t>(page.Width());
                if (!s.kept.empty()) {
                    // Kept from an earlier start as it goes on the page.
                    if (onGpu) {
                        WriteTextureRegion(page, r.x, r.y, r.width, r.height, s.kept.data());
                    } else {
                        for (int row = 0; row < r.height; ++row)
                            std::memcpy(dst + static_cast<size_t>(row) * stride,
                                        s.kept.data() + static_cast<size_t>(row) * r.width,
                                        static_cast<size_t>(r.width) * sizeof(uint32_t));
                    }
                    s.kept = {};
                } else {
                    if (onGpu) {
                        block.resize(static_cast<size_t>(r.width) * r.height);
                        dst = block.data();
                        stride = static_cast<size_t>(r.width);
                    }
                    if (s.packedW == s.w && s.packedH == s.h)
                        CopyPadded(s, dst, stride);
                    else
                        CopyScaledPadded(s, dst, stride);
                    if (onGpu) {
                        WriteTextureRegion(page, r.x, r.y, r.width, r.height, block.data());
                    } else if (!s.cachePath.empty()) {
                        block.resize(static_cast<size_t>(r.width) * r.height);
                        for (int row = 0; row < r.height; ++row)
                            std::memcpy(block.data() + static_cast<size_t>(row) * r.width,
                                        dst + static_cast<size_t>(row) * stride,
                                        static_cast<size_t>(r.width) * sizeof(uint32_t));
                    }
                    WriteKept(s, block.data());
                    SDL_FreeSurface(s.surface);
                    s.surface = nullptr;
                }
                // Sprite rectangles count from the page's bottom-left.
                RectF rect{static_cast<float>(r.x + Padding),
                           static_cast<float>(page.Height() - (r.y + Padding + s.packedH)),
                           static_cast<float>(s.packedW), static_cast<float>(s.packedH)};
                s.sprite->SetUp(&page, rect, s.pivot, s.ppu, s.border,
                                {static_cast<float>(s.w), static_cast<float>(s.h)});
                s.sprite->_restorable = true;
                s.sprite->_path = s.path;
                group.sprites.push_back(s.sprite->Id());
            }
        }
    }
    // Pages whose sprites are all gone (the database was cleared, as tests and tools do) go now, so
    // loading the same pictures again does not add pages for good.
    std::erase_if(Groups(), [](const Group& g) {
        return std::none_of(g.sprites.begin(), g.sprites.end(),
                            [](ObjectId id) { return Object::Resolve(id) != nullptr; });
    });
    Groups().push_back(std::move(group));
}

void Sprite::SetDensityLimit(float texelsPerUnit) {
    SpriteLoader::Limit() = std::isfinite(texelsPerUnit) && texelsPerUnit > 0 ? texelsPerUnit : 0.f;
}

float Sprite::DensityLimit() {
    return SpriteLoader::Limit();
}

size_t Sprite::AtlasPageCount() {
    size_t n = 0;
    for (const auto& g : SpriteLoader::Groups()) n += g.pages.size();
    return n;
}

void SpriteLoader::CopyPadded(const Source& s, uint32_t* dst, size_t stride) {
    const auto* src = static_cast<const uint8_t*>(s.surface->pixels);
    // Copy with the edge repeated Padding texels outwards, premultiplying on the way.
    for (int yy = -Padding; yy < s.h + Padding; ++yy) {
        int sy = s.y + std::clamp(yy, 0, s.h - 1);
        uint32_t* row = dst + static_cast<size_t>(yy + Padding) * stride + Padding;
        for (int xx = -Padding; xx < s.w + Padding; ++xx) {
            int sx = s.x + std::clamp(xx, 0, s.w - 1);
            const uint8_t* p = src + static_cast<size_t>(sy) * s.surface->pitch + static_cast<size_t>(sx) * 4;
            uint32_t a = p[3];
            uint32_t rr = (p[0] * a + 127) / 255, gg = (p[1] * a + 127) / 255, bb = (p[2] * a + 127) / 255;
            row[xx] = rr | (gg << 8) | (bb << 16) | (a << 24);
        }
    }
}

namespace {
// Along one axis, for each texel: the source pixels it covers (in part at its edges) and the share of the
// texel each gives. Worked out once per picture, so the passes below only multiply and add.
struct Taps {
    std::vector<int> begin;  // texel t's taps are [begin[t], begin[t + 1])
    std::vector<int> index;
    std::vector<float> weight;
};

Taps TapsFor(int from, int to) {
    Taps t;
    t.begin.reserve(static_cast<size_t>(to) + 1);
    const double k = static_cast<double>(from) / to;
    for (int texel = 0; texel < to; ++texel) {
        t.begin.push_back(static_cast<int>(t.index.size()));
        const double start = texel * k, end = (texel + 1) * k;
        for (int i = static_cast<int>(start); i < from && i < end; ++i) {
            const double cover = std::min<double>(end, i + 1) - std::max<double>(start, i);
            t.index.push_back(i);
            t.weight.push_back(static_cast<float>(cover / (end - start)));
        }
    }
    t.begin.push_back(static_cast<int>(t.index.size()));
    return t;
}
}  // namespace

void SpriteLoader::CopyScaledPadded(const Source& s, uint32_t* dst, size_t stride) {
    // Each texel the average of the premultiplied source pixels it covers (in part at its edges): each
    // source row premultiplied and narrowed once, then the narrowed rows summed down each texel's column.
    const int w = s.packedW, h = s.packedH;
    const auto* src = static_cast<const uint8_t*>(s.surface->pixels);
    const Taps across = TapsFor(s.w, w), down = TapsFor(s.h, h);
    std::vector<float> line(static_cast<size_t>(s.w) * 4), narrow(static_cast<size_t>(w) * 4),
        sum(static_cast<size_t>(w) * 4);
    int narrowed = -1;  // the source row in `narrow`: a row on a texel's edge serves the next texel too
    auto narrowRow = [&](int y) {
        const uint8_t* p =
            src + static_cast<size_t>(s.y + y) * s.surface->pitch + static_cast<size_t>(s.x) * 4;
        for (int x = 0; x < s.w; ++x, p += 4) {
            const float a = p[3];
            float* q = &line[static_cast<size_t>(x) * 4];
            q[0] = p[0] * a / 255.f, q[1] = p[1] * a / 255.f, q[2] = p[2] * a / 255.f, q[3] = a;
        }
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int t = across.begin[x]; t < across.begin[x + 1]; ++t) {
                const float* q = &line[static_cast<size_t>(across.index[t]) * 4];
                const float k = across.weight[t];
                for (int c = 0; c < 4; ++c) acc[c] += q[c] * k;
            }
            for (int c = 0; c < 4; ++c) narrow[static_cast<size_t>(x) * 4 + c] = acc[c];
        }
        narrowed = y;
    };
    std::vector<uint32_t> texels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        std::fill(sum.begin(), sum.end(), 0.f);
        for (int t = down.begin[y]; t < down.begin[y + 1]; ++t) {
            if (narrowed != down.index[t]) narrowRow(down.index[t]);
            const float k = down.weight[t];
            for (size_t i = 0; i < sum.size(); ++i) sum[i] += narrow[i] * k;
        }
        for (int x = 0; x < w; ++x) {
            uint32_t v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = static_cast<uint32_t>(
                    std::clamp(std::lround(sum[static_cast<size_t>(x) * 4 + c]), 0l, 255l));
            texels[static_cast<size_t>(y) * w + x] = v[0] | (v[1] << 8) | (v[2] << 16) | (v[3] << 24);
        }
    }
    for (int yy = -Padding; yy < h + Padding; ++yy) {
        int sy = std::clamp(yy, 0, h - 1);
        uint32_t* row = dst + static_cast<size_t>(yy + Padding) * stride + Padding;
        for (int xx = -Padding; xx < w + Padding; ++xx)
            row[xx] = texels[static_cast<size_t>(sy) * w + std::clamp(xx, 0, w - 1)];
    }
}

void SpriteLoader::ReleaseUnused(const std::function<bool(const Asset&)>& used) {
    auto& groups = Groups();
    std::vector<Group> kept;
    std::vector<Sprite*> repack;
    for (Group& g : groups) {
        std::vector<Sprite*> live, inUse;
        for (ObjectId id : g.sprites)
            if (auto* sp = static_cast<Sprite*>(Object::Resolve(id))) {
                live.push_back(sp);
                if (used(*sp)) inUse.push_back(sp);
            }
        if (!inUse.empty() && inUse.size() == live.size()) {
            kept.push_back(std::move(g));
            continue;
        }
        // A page partly used by the new scene is made again with just those sprites, read anew.
        for (Sprite* sp : live) sp->_texture = nullptr;
        repack.insert(repack.end(), inUse.begin(), inUse.end());
    }
    groups = std::move(kept);
    std::sort(repack.begin(), repack.end(), [](Sprite* a, Sprite* b) { return a->Name() < b->Name(); });
    std::vector<Source> sources;
    for (Sprite* sp : repack) {
        Source src;
        if (ReadAgain(*sp, src)) sources.push_back(std::move(src));
    }
    if (!sources.empty()) Pack(sources);
}

bool SpriteLoader::ReadAgain(Sprite& sprite, Source& src) {
    if (src.path.empty()) src.path = sprite._path;
    if (src.path.empty()) return false;
    src.name = sprite.Name();
    src.shown = "Sprites/" + src.name + ".png";
    std::string error;
    if (!ReadSource(src, src.path, error)) {
        if (src.surface) SDL_FreeSurface(src.surface);
        src.surface = nullptr;
        Log::Error(error + "; the sprite is not drawn");
        sprite._path.clear();  // reported once
        return false;
    }
    src.sprite = &sprite;
    return true;
}

Texture* SpriteLoader::Restore(Sprite& sprite) {
    // Drawn again after its page was released: read the picture again, on a page of its own.
    std::vector<Source> one(1);
    if (ReadAgain(sprite, one[0])) Pack(one);
    // A picture that cannot be read again is reported once and not tried again at every draw.
    if (!sprite._texture) sprite._restorable = false;
    return sprite._texture;
}

Texture* Sprite::RestoreTexture() const {
    return SpriteLoader::Restore(const_cast<Sprite&>(*this));
}

namespace {
[[maybe_unused]] const bool g_kind = [] {
    AssetDatabase::RegisterKind(Sprite::StaticType(), "Sprites", {".png"}, &SpriteLoader::Load,
                                {&SpriteLoader::PackPending, &SpriteLoader::ReleaseUnused});
    return true;
}();
}  // namespace

}  // namespace Engine
