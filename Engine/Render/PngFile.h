#pragma once
// PNG pictures to and from memory (libpng's simplified interface), for the sprite loader and
// screenshots. SDL_image would do the same but links the codecs of other formats (AVIF, JPEG XL, TIFF,
// WebP and what they bring), loaded and relocated before `main` by every launch, for pictures that are
// all PNG.
#include <cstdint>
#include <functional>
#include <string>

namespace Engine::PngFile {

// Reads the picture's size, asks `rows` for room for it (returning the first row and setting the bytes
// from one row to the next; nullptr gives up) and fills it with 8-bit RGBA, straight alpha, top row
// first, whatever the file's colour type and depth. False with the reason when the bytes are not a
// whole, readable PNG.
using RowsFor = std::function<uint8_t*(int width, int height, int& stride)>;
bool Decode(const std::string& bytes, const RowsFor& rows, std::string& why);
// `rgba` holds `height` rows `stride` bytes apart, top row first (bottom row first if `stride` < 0).
bool Encode(const uint8_t* rgba, int width, int height, int stride, std::string& out, std::string& why);

}  // namespace Engine::PngFile
