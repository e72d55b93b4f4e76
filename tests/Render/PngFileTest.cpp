// Pictures through libpng: the rows come out in the order the screen shows them, the pixels are the ones
// SDL_image reads from the same file, and a damaged file is refused with a reason.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Engine/Render/PngFile.h"

using namespace Engine;

namespace {

// Three by two, every pixel different, alpha included; stored bottom row first as GL reads pixels.
std::vector<uint8_t> BottomUpPixels() {
    std::vector<uint8_t> p;
    for (int i = 0; i < 6; ++i)
        p.insert(p.end(), {uint8_t(40 * i), uint8_t(255 - 30 * i), uint8_t(7 * i), uint8_t(60 + 30 * i)});
    return p;
}

}  // namespace

TEST(PngFile, WrittenBottomUpReadsTopDownAndMatchesSdlImage) {
    std::vector<uint8_t> up = BottomUpPixels();
    std::string png, why;
    ASSERT_TRUE(PngFile::Encode(up.data(), 3, 2, -3 * 4, png, why)) << why;

    std::vector<uint8_t> rows;
    int seenW = 0, seenH = 0;
    ASSERT_TRUE(PngFile::Decode(
        png,
        [&](int w, int h, int& stride) {
            seenW = w, seenH = h;
            stride = w * 4;
            rows.assign(static_cast<size_t>(w) * h * 4, 0);
            return rows.data();
        },
        why))
        << why;
    ASSERT_EQ(seenW, 3);
    ASSERT_EQ(seenH, 2);
    EXPECT_EQ(0, std::memcmp(rows.data(), up.data() + 12, 12)) << "the top row is the buffer's last";
    EXPECT_EQ(0, std::memcmp(rows.data() + 12, up.data(), 12));

    SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* sdl = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(sdl, nullptr);
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(0,
                  std::memcmp(static_cast<uint8_t*>(sdl->pixels) + y * sdl->pitch, rows.data() + y * 12, 12))
            << "row " << y;
    SDL_FreeSurface(sdl);
}

TEST(PngFile, DamagedBytesAreRefusedWithAReason) {
    std::vector<uint8_t> up = BottomUpPixels();
    std::string png, why;
    ASSERT_TRUE(PngFile::Encode(up.data(), 3, 2, 3 * 4, png, why)) << why;
    std::string flipped = png;
    flipped[flipped.size() / 2] ^= 0x55;  // inside the compressed pixels: their checksum fails
    for (const std::string& bad :
         {std::string(), std::string("\x89PNG\r\n\x1a\n"), png.substr(0, png.size() / 2),
          std::string("GIF89a not a png at all"), flipped}) {
        std::vector<uint8_t> rows(24);
        why.clear();
        EXPECT_FALSE(PngFile::Decode(
            bad,
            [&](int, int, int& stride) {
                stride = 12;
                return rows.data();
            },
            why))
            << bad.size() << " bytes";
        EXPECT_FALSE(why.empty());
    }
}
