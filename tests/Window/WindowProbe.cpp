// Helps the window test drive the real game from outside: where a control of a scene lies in the game's
// 960 x 600 window, worked out by the interface's own layout from the scene file, and how far apart two
// pictures of the window (xwd dumps) are.
//
//   rotrunner_window_probe where SCENE PATH...   one "x y" line per path: the control's centre in window
//                                                pixels from the top left (what xdotool expects);
//                                                "where --awake SCENE ..." wakes the scene first, for
//                                                controls its scripts make
//   rotrunner_window_probe diff A.xwd B.xwd      the mean difference of the two pictures, 0 to 255
//   rotrunner_window_probe spread A.xwd          how far the pixels lie from the picture's mean colour,
//                                                0 to 255 (0: one plain colour, as before the first frame)
//   rotrunner_window_probe bars A.xwd            "top bottom left right": how many rows and columns at each
//                                                edge are plain black (bars around a picture of
//                                                another shape than the window)
//   rotrunner_window_probe png IN.xwd OUT.png    the picture as a PNG, to look at after a failure
//   rotrunner_window_probe share A.xwd X Y W H R G B   the share of the rectangle's pixels (window pixels
//                                                from the top left) within 14 of the colour R G B
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Render/CanvasDrawList.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Canvas.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "rotrunner_window_probe: %s\n", message.c_str());
    return 1;
}

// A path "Canvas/Menu/StoryButton": the first part names a root of the scene, the rest a descendant.
// Inactive objects count: panels wait inactive until the game opens them.
Engine::GameObject* FindInScene(const std::vector<Engine::GameObject*>& roots, const std::string& path) {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (Engine::GameObject* root : roots) {
        if (root->Name() != rootName) continue;
        if (slash == std::string::npos) return root;
        if (Engine::Transform* t = root->transform().Find(std::string_view(path).substr(slash + 1)))
            return t->gameObject();
    }
    return nullptr;
}

int Where(int argc, char** argv) {
    // "--awake": the scene is loaded into a world, so that controls its scripts make as it wakes (the
    // chapter scene's stage buttons) are there too.
    const char* program = argv[0];
    const bool awake = argc > 2 && std::string(argv[2]) == "--awake";
    if (awake) {
        --argc;
        ++argv;
    }
    if (argc < 4) return Fail("where needs a scene and at least one object path");
    Engine::AssetDatabase::SetRoot(Engine::AssetDatabase::FindRoot("", program));
    std::string error;
    if (!Engine::AssetDatabase::Load<Engine::Sprite>("UI/Panel", error) &&
        error.find("no loader") != std::string::npos) {
        // Without the drawing module sprites carry no picture; the layout does not need one.
        Engine::AssetDatabase::RegisterKind(
            Engine::Sprite::StaticType(), "Sprites", {".png"},
            [](std::string_view, const std::string&, std::string&) -> std::unique_ptr<Engine::Asset> {
                return std::make_unique<Engine::Sprite>();
            });
    }
    Engine::World world;
    std::vector<Engine::GameObject*> roots;
    if (awake) {
        world.SetSceneLoader(&Engine::AssetDatabase::BuildScene);
        if (!world.LoadSceneNow(argv[2], error)) return Fail(error);
        roots = world.Roots();
    } else if (!Engine::AssetDatabase::BuildScene(argv[2], roots, error)) {
        return Fail(error);
    }
    int status = 0;
    const Engine::Vec2 screen = Engine::Render::ScreenSize();
    for (int i = 3; i < argc; ++i) {
        Engine::GameObject* go = FindInScene(roots, argv[i]);
        Engine::Affine2 toScreen;
        Engine::Rect rect;
        float scale = 1;
        if (!go) {
            status = Fail(std::string("scene ") + argv[2] + " has no object \"" + argv[i] + "\"");
        } else if (!Engine::UILayout::Resolve(*go, screen, toScreen, rect, scale)) {
            status = Fail(std::string("\"") + argv[i] + "\" of scene " + argv[2] + " is under no canvas");
        } else {
            // Screen pixels count up from the bottom; the window's count down from the top.
            const Engine::Vec2 c = toScreen.Apply(rect.Center());
            std::printf("%d %d\n", static_cast<int>(std::lround(c.x)),
                        static_cast<int>(std::lround(screen.y - c.y)));
        }
    }
    if (!awake)
        for (Engine::GameObject* root : roots) Engine::World::DestroyDetached(root);
    return status;
}

// An xwd dump: a header of big-endian 32-bit fields, the window name, the colour table, the pixels.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

int MaskShift(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

bool ReadXwd(const std::string& path, Picture& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 100) {
        error = path + ": not an xwd picture (too short)";
        return false;
    }
    auto field = [&](int i) { return BigEndian(b, size_t(i) * 4); };
    const uint32_t headerSize = field(0), version = field(1), format = field(2), width = field(4),
                   height = field(5), byteOrder = field(7), bitsPerPixel = field(11),
                   bytesPerLine = field(12), redMask = field(14), greenMask = field(15), blueMask = field(16),
                   colours = field(19);
    // Only what Xvfb's true-colour screens give: ZPixmap, 24 or 32 bits per pixel.
    if (version != 7 || format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) {
        error = path + ": only 24- and 32-bit true-colour xwd pictures are read";
        return false;
    }
    const size_t pixels = size_t(headerSize) + size_t(colours) * 12;
    if (b.size() < pixels + size_t(bytesPerLine) * height) {
        error = path + ": the picture is cut short";
        return false;
    }
    out.width = int(width);
    out.height = int(height);
    out.rgb.resize(size_t(width) * height * 3);
    const int step = int(bitsPerPixel / 8);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &b[pixels + size_t(y) * bytesPerLine + size_t(x) * step];
            uint32_t v = 0;
            for (int k = 0; k < step; ++k)
                v |= uint32_t(p[k]) << (byteOrder == 0 ? 8 * k : 8 * (step - 1 - k));
            uint8_t* o = &out.rgb[(size_t(y) * width + x) * 3];
            o[0] = uint8_t((v & redMask) >> MaskShift(redMask));
            o[1] = uint8_t((v & greenMask) >> MaskShift(greenMask));
            o[2] = uint8_t((v & blueMask) >> MaskShift(blueMask));
        }
    }
    return true;
}

int Diff(int argc, char** argv) {
    if (argc != 4) return Fail("diff needs two xwd pictures");
    Picture a, b;
    std::string error;
    if (!ReadXwd(argv[2], a, error) || !ReadXwd(argv[3], b, error)) return Fail(error);
    if (a.width != b.width || a.height != b.height) return Fail("the two pictures differ in size");
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    std::printf("%.3f\n", a.rgb.empty() ? 0.0 : sum / double(a.rgb.size()));
    return 0;
}

int Spread(int argc, char** argv) {
    if (argc != 3) return Fail("spread needs one xwd picture");
    Picture p;
    std::string error;
    if (!ReadXwd(argv[2], p, error)) return Fail(error);
    const size_t pixels = size_t(p.width) * p.height;
    if (pixels == 0) return Fail("the picture is empty");
    double mean[3] = {0, 0, 0};
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) mean[c] += p.rgb[i * 3 + c];
    for (double& m : mean) m /= double(pixels);
    double sum = 0;
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) sum += std::abs(p.rgb[i * 3 + c] - mean[c]);
    std::printf("%.3f\n", sum / double(pixels * 3));
    return 0;
}

int Bars(int argc, char** argv) {
    if (argc != 3) return Fail("bars needs one xwd picture");
    Picture p;
    std::string error;
    if (!ReadXwd(argv[2], p, error)) return Fail(error);
    auto black = [&](int x, int y) {
        const uint8_t* o = &p.rgb[(size_t(y) * p.width + x) * 3];
        return o[0] < 3 && o[1] < 3 && o[2] < 3;
    };
    auto blackRow = [&](int y) {
        for (int x = 0; x < p.width; ++x)
            if (!black(x, y)) return false;
        return true;
    };
    auto blackColumn = [&](int x) {
        for (int y = 0; y < p.height; ++y)
            if (!black(x, y)) return false;
        return true;
    };
    int top = 0, bottom = 0, left = 0, right = 0;
    while (top < p.height && blackRow(top)) ++top;
    while (bottom < p.height - top && blackRow(p.height - 1 - bottom)) ++bottom;
    while (left < p.width && blackColumn(left)) ++left;
    while (right < p.width - left && blackColumn(p.width - 1 - right)) ++right;
    std::printf("%d %d %d %d\n", top, bottom, left, right);
    return 0;
}

// The share of the pixels of a rectangle that lie within `tolerance` of a colour in every channel.
int Share(int argc, char** argv) {
    if (argc != 10) return Fail("share needs an xwd picture, a rectangle X Y W H and a colour R G B");
    Picture p;
    std::string error;
    if (!ReadXwd(argv[2], p, error)) return Fail(error);
    const int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]), w = std::atoi(argv[5]),
              h = std::atoi(argv[6]);
    const int colour[3] = {std::atoi(argv[7]), std::atoi(argv[8]), std::atoi(argv[9])};
    if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > p.width || y0 + h > p.height)
        return Fail("the rectangle is not inside the picture");
    const int tolerance = 14;
    int near = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint8_t* o = &p.rgb[(size_t(y) * p.width + x) * 3];
            bool close = true;
            for (int c = 0; c < 3; ++c) close = close && std::abs(int(o[c]) - colour[c]) <= tolerance;
            near += close;
        }
    std::printf("%.3f\n", double(near) / (double(w) * h));
    return 0;
}

int Png(int argc, char** argv) {
    if (argc != 4) return Fail("png needs an xwd picture and a file to write");
    Picture p;
    std::string error;
    if (!ReadXwd(argv[2], p, error)) return Fail(error);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.rgb.data(), p.width, p.height, 24, p.width * 3,
                                                        SDL_PIXELFORMAT_RGB24);
    if (!s) return Fail(SDL_GetError());
    const int rc = IMG_SavePNG(s, argv[3]);
    SDL_FreeSurface(s);
    return rc == 0 ? 0 : Fail(std::string(argv[3]) + ": " + IMG_GetError());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "where") return Where(argc, argv);
    if (command == "diff") return Diff(argc, argv);
    if (command == "spread") return Spread(argc, argv);
    if (command == "bars") return Bars(argc, argv);
    if (command == "png") return Png(argc, argv);
    if (command == "share") return Share(argc, argv);
    return Fail(
        "usage: rotrunner_window_probe where SCENE PATH... | diff A.xwd B.xwd | spread A.xwd | bars A.xwd | "
        "png IN.xwd "
        "OUT.png | share A.xwd X Y W H R G B");
}
