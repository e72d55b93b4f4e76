/*
 * Converts between PNG bytes in memory and 8-bit RGBA rows through libpng's simplified API; a
 * failure returns false with the reason in why.
 */
#include "Engine/Render/PngFile.h"

#include <png.h>

namespace Engine::PngFile {

bool Decode(const std::string& bytes, const RowsFor& rows, std::string& why) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        why = image.message;
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    int stride = 0;
    // The caller supplies the memory once the size is known, and sets stride, the distance between
    // rows.
    uint8_t* first = rows(static_cast<int>(image.width), static_cast<int>(image.height), stride);
    if (!first) {
        why =
            "no memory for " + std::to_string(image.width) + " × " + std::to_string(image.height) + " pixels";
        png_image_free(&image);
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, first, stride, nullptr)) {
        why = image.message;
        png_image_free(&image);
        return false;
    }
    // A finished read has already released libpng's state, so this path needs no png_image_free.
    return true;
}

bool Encode(const uint8_t* rgba, int width, int height, int stride, std::string& out, std::string& why) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Without a buffer this pass just computes the size needed; the second pass writes the bytes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, stride, nullptr)) {
        why = image.message;
        return false;
    }
    out.assign(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, stride, nullptr)) {
        why = image.message;
        out.clear();
        return false;
    }
    // size now holds the count actually written.
    out.resize(size);
    return true;
}

}  // namespace Engine::PngFile
