// png_image.h -- writes a window's RGB555 client area as an 8-bit RGB PNG, and reads a PNG
// back as 8-bit RGB (for tests and tools that compare pictures).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A picture as 8-bit red, green, blue triples, rows top to bottom.
struct rgb_image_type {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3 bytes
};

// Widens a 5-bit colour component to 8 bits, so that 0 stays 0 and 31 becomes 255.
constexpr std::uint8_t widen_5_to_8_bits(unsigned component) {
    return static_cast<std::uint8_t>(((component & 31u) << 3) | ((component & 31u) >> 2));
}

// Widens count RGB555 pixels (bit 15 ignored) into *rgb as 8-bit red, green, blue triples.
inline void widen_rgb555_to_rgb(const std::uint16_t *pixels, std::size_t count,
                                std::vector<std::uint8_t> *rgb) {
    rgb->resize(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned pixel = pixels[i];
        (*rgb)[i * 3 + 0] = widen_5_to_8_bits(pixel >> 10);
        (*rgb)[i * 3 + 1] = widen_5_to_8_bits(pixel >> 5);
        (*rgb)[i * 3 + 2] = widen_5_to_8_bits(pixel);
    }
}

// Writes width x height RGB555 pixels (rows top to bottom) to path as an 8-bit RGB PNG.
// Returns false, with a one-line reason in *error, when the file cannot be written; a
// regular file left half-written is removed.
bool write_rgb555_png(const char *path, const std::uint16_t *pixels, int width, int height,
                      std::string *error);

// Reads the PNG at path into *image as 8-bit RGB. Returns false, with a one-line reason in
// *error, when the file cannot be read or is not a PNG.
bool read_png_rgb(const char *path, rgb_image_type *image, std::string *error);
