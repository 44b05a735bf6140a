// show_ostrand_simd.h -- the fractal's evaluation many cells at a time: one column of colour
// indices per call, on the widest vector unit the processor has, bit for bit the same
// indices as the one-cell-at-a-time iteration.
#pragma once

#include <cstdint>

#include "ostrand.h"

// Colour index of every cell of column i (rows 0 to y_resolution - 1, top to bottom) into
// colors[0 .. y_resolution - 1]: 0 where the orbit escapes, 128 to 254 where it does not.
void compute_mandie_column_colors(const mandie_type *mandie, int i, std::uint16_t *colors);

// The rows among 0 to count - 1 whose colour index in colors lies more than threshold away
// from the one in painted, in increasing order, into rows; returns how many there are.
int find_mandie_rows_to_repaint(const std::uint16_t *colors, const std::uint16_t *painted,
                                int count, int threshold, std::uint16_t *rows);

// Name of the instruction set the evaluation runs on now ("AVX3", "SSE4", "SCALAR", ...).
const char *get_mandie_simd_target_name(void);
