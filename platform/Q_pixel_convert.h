// Q_pixel_convert.h -- the back buffer's RGB555 pixels widened to the 32-bit pixels a screen
// takes as they are, on the widest vector unit the processor has, 1:1 or scaled by a whole
// number (each pixel a block, no smoothing) for a picture that fills a larger area.
#pragma once

#include <cstddef>
#include <cstdint>

// Widens count RGB555 pixels (bit 15 ignored) to 0x00RRGGBB each: every 5-bit component v
// becomes the 8-bit (v << 3) | (v >> 2), so that 31 is full intensity.
void Q_widen_rgb555_to_xrgb8888(const std::uint16_t *source, std::uint32_t *destination,
                                std::size_t count);

// Widens count RGB555 pixels into count * scale pixels, each pixel repeated scale times
// (scale 1 or more): one row of the picture scaled by a whole number.
void Q_widen_rgb555_to_xrgb8888_scaled(const std::uint16_t *source, std::uint32_t *destination,
                                       std::size_t count, int scale);

// Where a screen's 32-bit pixel keeps its colour, where it is not the widening's own
// 0x00RRGGBB: the components in the other order (0x00BBGGRR), and bits set in every pixel (an
// alpha channel, kept opaque).
struct Q_pixel_layout {
    bool red_low = false;
    std::uint32_t always_set = 0;
};

// Widens rows of a picture into a 32-bit image, each picture pixel a scale x scale block:
// rows rows of width pixels (source_stride pixels apart) become rows * scale image rows of
// width * scale pixels, laid out as layout says. destination is the first image row's first
// pixel, and image rows are destination_pitch bytes apart (negative for an image stored
// bottom up).
void Q_widen_rows_scaled(const std::uint16_t *source, std::size_t source_stride, int width,
                         int rows, int scale, std::uint32_t *destination,
                         std::ptrdiff_t destination_pitch, Q_pixel_layout layout = {});

// The instruction set the widening runs on now ("AVX3", "SSE4", "SCALAR", ...).
const char *Q_pixel_convert_target_name(void);
