// Q_png_codec.h -- PNG files through the operating system's own image codec, where it has
// one: Windows Imaging Component (Q_png_codec_win32.cpp). Linux builds write PNG files with
// libpng instead (tools/png_image.cpp) and have no implementation of this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height pixels of 8-bit red, green, blue triples (rows top to bottom) to path
// as an 8-bit RGB PNG, replacing any file there. Returns false, with a one-line reason in
// *reason, when it cannot; a file may then be left half-written.
bool Q_write_rgb_png(const char *path, const std::uint8_t *rgb, int width, int height,
                     std::string *reason);

// Reads the PNG at path as 8-bit red, green, blue triples, rows top to bottom (a picture with
// an alpha channel composited onto black). Returns false, with a one-line reason in *reason,
// when the file cannot be read or is not a PNG.
bool Q_read_rgb_png(const char *path, std::vector<std::uint8_t> *rgb, int *width, int *height,
                    std::string *reason);
