// Q_pixel_convert.h -- the back buffer's RGB555 pixels widened to the 32-bit pixels a screen
// takes as they are, on the widest vector unit the processor has.
#pragma once

#include <cstddef>
#include <cstdint>

// Widens count RGB555 pixels (bit 15 ignored) to 0x00RRGGBB each: every 5-bit component v
// becomes the 8-bit (v << 3) | (v >> 2), so that 31 is full intensity.
void Q_widen_rgb555_to_xrgb8888(const std::uint16_t *source, std::uint32_t *destination,
                                std::size_t count);

// The instruction set the widening runs on now ("AVX3", "SSE4", "SCALAR", ...).
const char *Q_pixel_convert_target_name(void);
