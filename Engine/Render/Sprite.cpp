#include "Engine/Render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "Engine/Core/Log.h"
#include "Engine/Core/Register.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/FieldReader.h"
#include "Engine/Data/Files.h"
#include "Engine/Render/AtlasPacker.h"

namespace Engine {

RR_REGISTER(Sprite, Engine::Asset) {}

std::unique_ptr<Sprite> Sprite::Create(Texture* texture, RectF pixelRect, Vec2 pivot, float pixelsPerUnit,
                                       SpriteBorder border) {
    auto s = std::make_unique<Sprite>();
    s->SetUp(texture, pixelRect, pivot, pixelsPerUnit, border);
    return s;
}

void Sprite::SetUp(Texture* texture, RectF rect, Vec2 pivot, float ppu, SpriteBorder border) {
    _texture = texture;
    _rect = rect;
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

// Loads a sprite's folder into atlas pages. Siblings made along the way wait here until the database
// asks for them, so each PNG is read once.
class SpriteLoader {
public:
    static std::unique_ptr<Asset> Load(std::string_view name, const std::string& path, std::string& error);

private:
    struct Source {
        std::string name;   // asset name
        std::string shown;  // for messages
        SDL_Surface* surface = nullptr;
        int x = 0, y = 0, w = 0, h = 0;  // used part, from the top-left of the PNG
        Vec2 pivot{0.5f, 0.5f};
        float ppu = 100.f;
        SpriteBorder border;
        FilterMode filter = FilterMode::Linear;
    };
    static bool ReadSource(Source& s, const std::string& pngPath, std::string& error);
    static std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& Pending() {
        static std::map<std::string, std::unique_ptr<Sprite>, std::less<>> p;
        return p;
    }
    static std::vector<std::unique_ptr<Texture>>& Pages() {
        static std::vector<std::unique_ptr<Texture>> p;
        return p;
    }
    // The pages each batch of pictures was packed into, by folder, filter and pictures. The same batch
    // loaded again (after AssetDatabase::Clear) is written into its old pages instead of new ones, so
    // reloading does not add pages without end.
    static std::map<std::string, std::vector<Texture*>>& PagesOfBatch() {
        static std::map<std::string, std::vector<Texture*>> p;
        return p;
    }
};

namespace {
constexpr int AtlasMaxSize = 2048;
constexpr int Padding = 2;  // texels of each picture's edge repeated around it, against bleeding

bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}
}  // namespace

bool SpriteLoader::ReadSource(Source& s, const std::string& pngPath, std::string& error) {
    std::string bytes, why;
    if (!Files::ReadAllText(pngPath, bytes, &why)) {
        error = s.shown + ": cannot read the picture (" + why + ")";
        return false;
    }
    SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!raw) {
        error = s.shown + ": cannot read the picture (" + IMG_GetError() + ")";
        return false;
    }
    s.surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s.surface) {
        error = s.shown + ": cannot convert the picture (" + SDL_GetError() + ")";
        return false;
    }
    s.w = s.surface->w;
    s.h = s.surface->h;
    std::string side = pngPath.substr(0, pngPath.size() - 4) + ".json";
    if (!Files::Exists(side)) return true;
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
                if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > s.surface->w || y + h > s.surface->h)
                    ctx.Fail("the rectangle " + DataIO::Shown(v) + " is not inside the " +
                             std::to_string(s.surface->w) + " × " + std::to_string(s.surface->h) +
                             " picture");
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
    return true;
}

std::unique_ptr<Asset> SpriteLoader::Load(std::string_view name, const std::string& path,
                                          std::string& error) {
    auto& pending = Pending();
    if (auto it = pending.find(name); it != pending.end()) {
        auto s = std::move(it->second);
        pending.erase(it);
        return s;
    }
    static bool imgReady = (IMG_Init(IMG_INIT_PNG), true);
    (void)imgReady;

    // Every PNG of the folder that has not been handed out yet goes into the same pages.
    std::string folder, prefix;
    if (size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        prefix = std::string(name.substr(0, slash + 1));
        folder = prefix;
    }
    std::string dir = path.substr(0, path.rfind('/'));
    std::vector<Source> sources;
    std::vector<std::string> files = Files::ListFiles(dir);
    std::sort(files.begin(), files.end());
    std::string wanted = std::string(name);
    bool haveWanted = false;
    for (const std::string& f : files) {
        if (!EndsWith(f, ".png")) continue;
        std::string n = prefix + f.substr(0, f.size() - 4);
        if (!AssetDatabase::IsValidName(n)) continue;
        if (n != wanted && pending.count(n)) continue;
        Source s;
        s.name = n;
        s.shown = "Sprites/" + n + ".png";
        std::string err;
        if (!ReadSource(s, dir + "/" + f, err)) {
            if (s.surface) SDL_FreeSurface(s.surface);
            if (n == wanted) {
                for (Source& o : sources) SDL_FreeSurface(o.surface);
                error = err;
                return nullptr;
            }
            Log::Warning(err);  // a bad sibling must not stop the one asked for
            continue;
        }
        haveWanted |= n == wanted;
        sources.push_back(std::move(s));
    }
    if (!haveWanted) {
        for (Source& o : sources) SDL_FreeSurface(o.surface);
        error = "Sprites/" + wanted + ".png: cannot be read";
        return nullptr;
    }

    // Point-filtered pictures cannot share a page with linear ones.
    std::unique_ptr<Asset> result;
    for (FilterMode mode : {FilterMode::Linear, FilterMode::Point}) {
        std::vector<size_t> group;
        std::vector<PackRect> rects;
        for (size_t i = 0; i < sources.size(); ++i)
            if (sources[i].filter == mode) {
                group.push_back(i);
                rects.push_back({sources[i].w + 2 * Padding, sources[i].h + 2 * Padding});
            }
        if (group.empty()) continue;
        std::vector<PackPage> pages;
        PackShelves(rects, AtlasMaxSize, pages);
        std::string batch = dir + (mode == FilterMode::Point ? "|point" : "|linear");
        for (size_t i : group)
            batch += "|" + sources[i].name + ":" + std::to_string(sources[i].w) + "x" +
                     std::to_string(sources[i].h);
        std::vector<Texture*>& made = PagesOfBatch()[batch];
        bool reuse = made.size() == pages.size();
        for (size_t k = 0; reuse && k < pages.size(); ++k)
            reuse = made[k]->Width() == pages[k].width && made[k]->Height() == pages[k].height;
        if (!reuse) {
            made.clear();
            for (const PackPage& p : pages) {
                auto t = std::make_unique<Texture>(p.width, p.height);
                t->filter = mode;
                made.push_back(t.get());
                Pages().push_back(std::move(t));
            }
        }
        for (size_t k = 0; k < pages.size(); ++k) {
            made[k]->Pixels().assign(static_cast<size_t>(pages[k].width) * pages[k].height, 0u);
            made[k]->MarkDirty();
        }
        for (size_t k = 0; k < group.size(); ++k) {
            Source& s = sources[group[k]];
            const PackRect& r = rects[k];
            Texture& page = *made[r.page];
            uint32_t* dst = page.Pixels().data();
            const auto* src = static_cast<const uint8_t*>(s.surface->pixels);
            // Copy with the edge repeated Padding texels outwards, premultiplying on the way.
            for (int yy = -Padding; yy < s.h + Padding; ++yy) {
                int sy = s.y + std::clamp(yy, 0, s.h - 1);
                for (int xx = -Padding; xx < s.w + Padding; ++xx) {
                    int sx = s.x + std::clamp(xx, 0, s.w - 1);
                    const uint8_t* p =
                        src + static_cast<size_t>(sy) * s.surface->pitch + static_cast<size_t>(sx) * 4;
                    uint32_t a = p[3];
                    uint32_t rr = (p[0] * a + 127) / 255, gg = (p[1] * a + 127) / 255,
                             bb = (p[2] * a + 127) / 255;
                    dst[static_cast<size_t>(r.y + Padding + yy) * page.Width() + (r.x + Padding + xx)] =
                        rr | (gg << 8) | (bb << 16) | (a << 24);
                }
            }
            // Sprite rectangles count from the page's bottom-left.
            RectF rect{static_cast<float>(r.x + Padding),
                       static_cast<float>(page.Height() - (r.y + Padding + s.h)), static_cast<float>(s.w),
                       static_cast<float>(s.h)};
            auto sprite = std::make_unique<Sprite>();
            sprite->SetName(s.name);
            sprite->SetUp(&page, rect, s.pivot, s.ppu, s.border);
            if (s.name == wanted)
                result = std::move(sprite);
            else
                pending[s.name] = std::move(sprite);
        }
    }
    for (Source& o : sources) SDL_FreeSurface(o.surface);
    return result;
}

namespace {
[[maybe_unused]] const bool g_kind = [] {
    AssetDatabase::RegisterKind(Sprite::StaticType(), "Sprites", {".png"}, &SpriteLoader::Load);
    return true;
}();
}  // namespace

}  // namespace Engine
